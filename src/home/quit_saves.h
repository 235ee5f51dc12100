#pragma once
// What ending the program (window closed, SIGTERM, SIGHUP) must write on
// top of the working month: what leaving the open screen would write.
namespace mabu {

struct QuitSaves {
    bool actuals = false;
    bool budgets = false;
};

// Marks one save as due for as long as a screen is open. Left normally, the
// mark goes; left by an exception (the program being ended) it stays, so the
// quit path that catches the exception still sees it.
class QuitSaveMark {
public:
    explicit QuitSaveMark(bool& flag);
    ~QuitSaveMark();
    QuitSaveMark(const QuitSaveMark&) = delete;
    QuitSaveMark& operator=(const QuitSaveMark&) = delete;

private:
    bool& flag_;
    bool before_;
    int exceptions_;
};

}  // namespace mabu
