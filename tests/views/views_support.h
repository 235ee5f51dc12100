#pragma once
// A household prepared for the monthly views: budgets, actuals and item
// master lines written before the run, and drawn text compared against a
// reference drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "store/records/amount_files.h"
#include "support/drawn_text.h"
#include "support/household.h"

namespace mabu::test {

// Main menu to the monthly-totals menu, whose cursor starts on its item 5.
inline const std::string kMonthlyTotals = "key right 2\nkey return\n";

inline LedgerLine ledgerLine(const char* dateKey, int item, float amount, const std::string& note = "") {
    std::string padded = note;
    padded.resize(kNoteBytes, ' ');
    return {dateKey, item, amount, padded};
}

// The lines booked into a month's ledger file, as h.book does.
inline void bookLines(Household& h, int year, int month, const std::vector<LedgerLine>& lines) {
    h.book(year, month, {});
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(h.folder.path(), year, month, ledger, memos, {});
    for (const LedgerLine& line : lines) addLedgerLine(h.folder.path(), year, month, ledger, line, {});
}

// The year's budgets as a file; the year's data area is made first.
inline void writeBudgets(Household& h, int year, const BudgetTable& budgets) {
    h.book(year, 1, {});
    saveBudgets(h.folder.path(), year, budgets, {});
}

inline void writeActuals(Household& h, int year, const ActualsTable& actuals) {
    h.book(year, 1, {});
    saveActuals(h.folder.path(), year, actuals, {});
}

// A later line of the item master replaces the sample's row of that item.
inline void setItem(Household& h, int item, int active, const std::string& sjisName) {
    std::ofstream out(h.folder.path() / "komoku.dat", std::ios::binary | std::ios::app);
    out << item << ',' << active << ",\"" << sjisName << "\"\r\n";
}

inline ::testing::AssertionResult drawnText(const Household& h, int x, int y, const std::string& sjisText,
                                            int colour, int bg = 10, int width = 0) {
    return drawnText(h.machine, x, y, sjisText, colour, bg, width);
}

// Keys after a two-page table opens, and the page they leave it on; then
// the rule colours each page shows (see ruleColours).
struct PageTurn {
    std::string keys;
    int page;
};
// otherKey: a key on page 2 that is no page key of the table.
inline std::vector<PageTurn> pageTurns(const std::string& otherKey) {
    return {{"", 1}, {"key up\n", 1}, {"key down\n", 2}, {"key down\nkey down\n", 2}, {"key down\nkey up\n", 1},
            {"key down\n" + otherKey, 2}};
}
inline std::string pageRules(int page) {
    return page == 1 ? "9 11 9 11 10 10 10 10 10 10 " : "10 10 9 11 9 11 9 11 9 11 ";
}

// The colour of the engraved rule pixels at the left end of the table rules.
inline std::string ruleColours(const Household& h) {
    std::string colours;
    for (const int y : {179, 180, 199, 200, 219, 220, 339, 340, 359, 360})
        colours += std::to_string(h.machine.pixel(6, y)) + " ";
    return colours;
}

}  // namespace mabu::test
