#pragma once
// The household as the program works on it: its folder, the working date,
// the tables of the working year and month, and the operations that read
// and write them. Callers never spell out (folder, year, month) again.
#include <filesystem>
#include <string>

#include "store/file_io.h"
#include "store/tables.h"
#include "store/working_date.h"
#include "store/year_area.h"

namespace mabu {

class Household {
public:
    // fault makes the household's writes fail part way; for tests only.
    explicit Household(std::filesystem::path root, WriteFault fault = {})
        : root_(std::move(root)), fault_(fault) {}
    Household(const Household&) = delete;
    Household& operator=(const Household&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // The colour scheme value of the configuration file.
    float configuration() const;
    void loadItems();
    // Makes the year's data area when it is missing, asking first unless
    // silent; true when the user declined (nothing made).
    bool ensureYearArea(int year, bool silent, YearAreaPrompt& prompt);

    // The working month's ledger and memos as the files hold them.
    void loadMonth();
    // The working month's memos as the file holds them.
    void loadMemos();
    // loadMonth, and the month's actuals rebuilt from its lines: what the
    // program does whenever it settles on a working month.
    void loadWorkingMonth();
    // The working year's budgets and actuals.
    void loadYearTables();
    // loadYearTables, then loadWorkingMonth.
    void reloadYear();

    // The working month's ledger (sorted) and memos; nothing before the
    // month has been read.
    void saveMonth();
    void saveMemos();
    void saveBudgets();
    void saveActuals();

    // Books a line as the month's next and adds it to the month's actual.
    // False, with nothing changed, when the month already holds 300 lines.
    bool book(const LedgerLine& line);

    // Line i's record written again from memory.
    void rewriteLine(int line);
    // Line i takes a new amount, its record is rewritten, and the month's
    // actual follows.
    void changeAmount(int line, float amount);
    // Line i cancelled: each later line moves up one record, the count falls
    // by one (the last record stays in the file beyond it), and the month's
    // actual loses the amount.
    void removeLine(int line);
    // Line i, with its new date key, moved into another month of the year:
    // added there first and that month's ledger rewritten sorted (its memos
    // written back as read), then removed here as removeLine does; the
    // actuals of both months follow. Should the program die in between, the
    // line is in both months rather than in neither. False, with nothing
    // changed, when that month already holds 300 lines.
    bool moveLine(int line, const std::string& dateKey, int month);

    bool monthLoaded() const { return monthLoaded_; }

    WorkingDate date;
    ItemTable items;
    BudgetTable budgets;
    ActualsTable actuals;
    MonthLedger ledger;
    MonthMemos memos;

private:
    void addActual(int item, int month, float amount);

    std::filesystem::path root_;
    WriteFault fault_;
    bool monthLoaded_ = false;  // nothing to save before the month is read
};

}  // namespace mabu
