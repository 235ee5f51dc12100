#pragma once
// The household as the program works on it: its folder, the working date,
// the tables of the working year and month, and the operations that read
// and write them. Callers never spell out (folder, year, month) again.
#include <filesystem>
#include <string>

#include "store/files/file_io.h"
#include "store/household/recovery.h"
#include "store/records/tables.h"
#include "store/household/working_date.h"
#include "store/household/year_area.h"

namespace mabu {

class Household {
public:
    // fault makes the household's writes fail part way; for tests only.
    explicit Household(std::filesystem::path root, WriteFault fault = {})
        : root_(std::move(root)), fault_(std::move(fault)), changed_(root_) {}
    Household(const Household&) = delete;
    Household& operator=(const Household&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // What a killed run left unfinished put right (recoverHousehold); first
    // of all at start, under the household lock.
    // Gives a warning (UTF-8) when actuals could not be written: the
    // household is read-only there, and those months are rebuilt in memory.
    std::string recover();
    // Before anything else at start: the household can be written, and no
    // year folder is a link (checkHouseholdAtStart, for the working month).
    void checkAtStart() const;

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

    // Every change below rewrites the month's ledger file whole from memory
    // (in memory order), so the file holds the old lines or the new ones.

    // The lines as they now stand in memory written to the file.
    void rewriteLedger();
    // Line i takes a new amount, the file is rewritten, and the month's
    // actual follows.
    void changeAmount(int line, float amount);
    // Line i cancelled: each later line moves up one, the count falls by one
    // (the last record stays in the file beyond it), and the month's actual
    // loses the amount.
    void removeLine(int line);
    // Line i, with its new date key, moved into another month of the year or
    // of another year (whose area exists): that month's ledger gets it and is
    // sorted, this one loses it as removeLine does, both files written
    // through a move record (moveBetweenLedgers), so that the line is in one
    // month, never in both or neither; the actuals of both months follow.
    // False, with nothing changed, when that month already holds 300 lines.
    bool moveLine(int line, const std::string& dateKey, int month) {
        return moveLine(line, dateKey, date.year, month);
    }
    bool moveLine(int line, const std::string& dateKey, int year, int month);

    bool monthLoaded() const { return monthLoaded_; }

    WorkingDate date;
    ItemTable items;
    BudgetTable budgets;
    ActualsTable actuals;
    MonthLedger ledger;
    MonthMemos memos;

private:
    void addActual(int item, int month, double amount);
    // The working month's ledger file, found once per visit of the month
    // (and again once the year's files may have been made), not by listing
    // the year folder on every booking.
    const std::filesystem::path& workingLedgerFile();
    // The working month's file rewritten from memory with lines `keep`.
    void writeWorkingLedger(const MonthLedger& lines);

    std::filesystem::path root_;
    WriteFault fault_;
    ChangedMonths changed_;
    bool monthLoaded_ = false;  // nothing to save before the month is read
    struct FoundLedger {
        int year = -1, month = -1;
        std::filesystem::path file;
    } foundLedger_;
};

}  // namespace mabu
