#pragma once
// The household as the program works on it: its folder, the working date,
// the tables of the working year and month, and the operations that read
// and write them. Callers never spell out (folder, year, month) again.
#include <filesystem>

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

    bool monthLoaded() const { return monthLoaded_; }

    WorkingDate date;
    ItemTable items;
    BudgetTable budgets;
    ActualsTable actuals;
    MonthLedger ledger;
    MonthMemos memos;

private:
    std::filesystem::path root_;
    WriteFault fault_;
    bool monthLoaded_ = false;  // nothing to save before the month is read
};

}  // namespace mabu
