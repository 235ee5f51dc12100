/*
 * Compares the print job for month 5 byte for byte with a page built here from fixed columns. The
 * row helpers lay out single lines, and totalsJob puts them in item order between heading, rules
 * and totals, so a test spells out just the rows that are not zero. The figures in the expected
 * rows are literals, not computed, so an error in the share or total arithmetic cannot repeat
 * itself in the expectation.
 */
#include "reports/totals_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "print_fixtures.h"

namespace mabu {
namespace {

using test::padded;

// Ten blanks make 11 the first printed column; the rules then run to column 70, one past the last
// digit of the difference.
const std::string kMargin(10, ' ');
const std::string kDoubleRule = kMargin + std::string(60, '=');
const std::string kThinRule = kMargin + std::string(60, '-');

// Name 11-20, budget 25-31, share 35-39, actual 44-50, share 54-58,
// difference 63-69.
std::string row(const std::string& label, const char* budget, const char* budgetShare,
                const char* actual, const char* actualShare, const char* difference) {
    // Only the gaps are added here, so amounts must come padded to 7 characters and shares to 5,
    // or all later columns shift.
    return kMargin + padded(label, 10) + "    " + budget + "   " + budgetShare + "    " + actual + "   " +
           actualShare + "    " + difference;
}
std::string zeroRow(const std::string& label) {
    return row(label, "      0", "  0.0", "      0", "  0.0", "      0");
}

std::string itemName(int item) {
    char name[16];
    std::snprintf(name, sizeof name, "科目%02d", item);
    return name;
}

ItemTable namedItems() {
    ItemTable items;
    // Items count from 1, so slot 0 keeps its default. The 1 marks the item active.
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)] = {sjis(itemName(i)), 1};
    return items;
}

// The whole job for month 5; items missing from rows print all zeros, items
// in leftOut not at all.
std::string totalsJob(const std::map<int, std::string>& rows, const std::vector<int>& leftOut,
                      const std::vector<std::string>& totals) {
    std::vector<std::string> lines = {test::dateLine("1993-05-17"),
                                      kMargin + sjis("【  　５月度分　予算実績対比表  】"), kDoubleRule,
                                      kMargin + sjis("  項  目       予  算   （％）    実  績   （％）   差額 "),
                                      kThinRule};
    const auto items = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            // This test comes first, so an item in leftOut stays away even if rows holds a line
            // for it.
            if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) continue;
            const auto it = rows.find(i);
            lines.push_back(it != rows.end() ? it->second : zeroRow(itemName(i)));
        }
    };
    // The first total closes items 1-6, the second covers 1-22, the third 23-28. The totals vector
    // must hold four strings; its size is not checked.
    items(1, 6);
    lines.insert(lines.end(), {kThinRule, totals[0], ""});
    items(7, 22);
    lines.insert(lines.end(), {kThinRule, totals[1], ""});
    items(23, 28);
    lines.insert(lines.end(), {kThinRule, totals[2], "", kThinRule, totals[3], kDoubleRule});
    std::string job;
    for (const std::string& line : lines) job += line + "\r\n";
    return job + "\f";
}

std::string balanceRow(const char* budget, const char* actual, const char* difference) {
    // The twelve blanks stand for the missing share column: 3 before it, its 5 characters and 4
    // after it.
    return kMargin + padded("［収支計］", 10) + "    " + budget + "            " + actual + "            " +
           difference;
}

TEST(ReportsTotalsPrint, AMonthWithoutBudgetsOrActuals) {
    // With totals of zero the shares must print as 0.0, although there is nothing to divide by.
    const std::string expected =
        totalsJob({}, {},
                  {zeroRow("（食費計）"), zeroRow("＜支出計＞"), zeroRow("＜収入計＞"),
                   balanceRow("      0", "      0", "      0")});
    EXPECT_EQ(totalsPrintJob(namedItems(), {}, {}, 5, "1993-05-17"), expected);
}

TEST(ReportsTotalsPrint, SharesDifferencesAndTotals) {
    ItemTable items = namedItems();
    // Item 3 has no row, yet the food total is 40000 + 10000 + 10000 = 60000. Item 8 has a row,
    // yet total spending is 60000 + 40000 = 100000, without its 20000.
    items.rows[3].name = " ";  // left out, still counted
    items.rows[8].active = 0;  // printed, counted nowhere
    items.rows[28].name = "";  // printed with a blank name
    BudgetTable budgets;
    ActualsTable actuals;
    const auto set = [&](int item, float budget, float actual) {
        budgets.amounts[static_cast<std::size_t>(item)][5] = budget;
        actuals.amounts[static_cast<std::size_t>(item)][5] = actual;
    };
    set(1, 40000, 30000);
    set(2, 10000, 15000);
    set(3, 10000, 5000);
    set(7, 40000, 50000);
    set(8, 20000, 10000);
    set(23, 200000, 250000);
    set(24, 50000, 10000);
    budgets.amounts[1][4] = 99999;  // another month

    // Spending shares are parts of 100000; income shares are parts of the income total, so 250000
    // of 260000 gives 96.2. Differences are budget minus actual for spending but actual minus
    // budget for income and the balance: 160000 - 150000 = 10000.
    const std::string expected = totalsJob(
        {
            {1, row(itemName(1), "  40000", " 40.0", "  30000", " 30.0", "  10000")},
            {2, row(itemName(2), "  10000", " 10.0", "  15000", " 15.0", "  -5000")},
            {7, row(itemName(7), "  40000", " 40.0", "  50000", " 50.0", " -10000")},
            {8, row(itemName(8), "  20000", " 20.0", "  10000", " 10.0", "  10000")},
            {23, row(itemName(23), " 200000", " 80.0", " 250000", " 96.2", "  50000")},
            {24, row(itemName(24), "  50000", " 20.0", "  10000", "  3.8", " -40000")},
            {28, zeroRow("")},
        },
        {3},
        {row("（食費計）", "  60000", " 60.0", "  50000", " 50.0", "  10000"),
         row("＜支出計＞", " 100000", "100.0", " 100000", "100.0", "      0"),
         row("＜収入計＞", " 250000", "100.0", " 260000", "100.0", "  10000"),
         balanceRow(" 150000", " 160000", "  10000")});
    EXPECT_EQ(totalsPrintJob(items, budgets, actuals, 5, "1993-05-17"), expected);
}

}  // namespace
}  // namespace mabu
