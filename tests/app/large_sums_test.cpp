// Sums past 2^24, 2^25 and 10^8 on every screen and print that shows one:
// a month of 999,999-yen lines of item 3 (food) on the working day.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "reports/detail_print.h"
#include "reports/totals_print.h"
#include "store/records/amount_files.h"
#include "support/large_sums.h"
#include "views/views_support.h"

namespace mabu {
namespace {

using test::inFull;
using test::kLargeSums;
using test::LargeSum;

// Gives c.lines identical copies of one food line. Nothing here works out c.sum, so a case must
// keep its sum equal to its line count times kLargeLineAmount: seventeen lines of 999,999 make
// 16,999,983.
std::vector<LedgerLine> largeLines(const LargeSum& c) {
    return std::vector<LedgerLine>(static_cast<std::size_t>(c.lines),
                                   test::ledgerLine("0517", 3, test::kLargeLineAmount));
}

// The program run on the case's month with keys, up to the last key.
std::unique_ptr<test::Household> runOn(const LargeSum& c, const std::string& keys) {
    // The lines are booked before run(), which plays the key script to its end; the household then
    // shows the screen the last key left. The check on run() is an EXPECT because gtest's ASSERT
    // macros cannot stand in a function that returns a value.
    auto h = std::make_unique<test::Household>(keys);
    test::bookLines(*h, 93, 5, largeLines(c));
    EXPECT_FALSE(h->run());
    return h;
}

bool holds(const std::string& row, const std::string& text) { return row.find(text) != std::string::npos; }

TEST(AppLargeSums, TheHomeColumnShowsTheDaysTotalsExactly) {
    for (const LargeSum& c : kLargeSums) {
        const auto h = runOn(c, "");
        // Padding to ten columns makes a shifted figure or a leftover digit fail too. The sum's
        // text may be at most ten characters, since 10 minus its size is unsigned.
        EXPECT_EQ(h->row(5).substr(19, 10), inFull(c.sum) + std::string(10 - inFull(c.sum).size(), ' '))
            << c.name << ": item 3";
        EXPECT_TRUE(holds(h->row(9).substr(19), inFull(c.sum))) << c.name << ": food subtotal";
        EXPECT_TRUE(holds(h->row(10).substr(47), inFull(c.sum))) << c.name << ": expense total";
        // No income is booked, so the balance is the expense total with its sign turned.
        EXPECT_TRUE(holds(h->row(18).substr(47), inFull(-c.sum))) << c.name << ": balance";
    }
}

// 22 budgets of 999,999: 21,999,978 in all, not 21,999,984.
TEST(AppLargeSums, BudgetSettingShowsTheBudgetTotalExactly) {
    test::Household h(test::kMonthlyTotals + "key right\nkey return\n");
    BudgetTable budgets;
    // The second index is the month, here May, the month on screen.
    for (int i = kFirstExpenseItem; i <= kLastExpenseItem; ++i) budgets.amounts[static_cast<std::size_t>(i)][5] = 999999;
    test::writeBudgets(h, 93, budgets);
    EXPECT_FALSE(h.run());
    // Six food items make 6 x 999,999 = 5,999,994.
    EXPECT_EQ(h.row(9).substr(19, 7), "5999994") << "food";
    // The mark, eight digits and one blank fill the ten columns; in the balance below, the minus
    // sign takes up the blank.
    EXPECT_EQ(h.row(10).substr(47, 10), "%21999978 ") << "expenses";
    EXPECT_EQ(h.row(18).substr(47, 10), "%-21999978") << "balance";
}

TEST(AppLargeSums, MonthlyActualsShowTheMonthsSumsExactly) {
    const std::string open = test::kMonthlyTotals + "key right 2\nkey return\n";
    for (const LargeSum& c : kLargeSums) {
        const auto page1 = runOn(c, open);
        // May is the fifth month shown.
        EXPECT_EQ(page1->row(6).substr(16 + 4 * 8, inFull(c.sum).size()), inFull(c.sum)) << c.name << ": item 3";
        // The month columns start at 16 and are 8 wide, so May starts at 48. The cut follows the
        // length of the sum, not the column width, because a sum past 10^8 has nine digits.
        EXPECT_EQ(page1->row(10).substr(16 + 4 * 8, inFull(c.sum).size()), inFull(c.sum)) << c.name << ": food";
        // The totals stand on the second page. A finished run leaves only its last screen to read,
        // so each page needs a run of its own.
        const auto page2 = runOn(c, open + "key down\n");
        EXPECT_EQ(page2->row(11).substr(16 + 4 * 8, inFull(c.sum).size()), inFull(c.sum)) << c.name << ": expenses";
        EXPECT_EQ(page2->row(19).substr(16 + 4 * 8, inFull(-c.sum).size()), inFull(-c.sum)) << c.name << ": balance";
    }
}

TEST(AppLargeSums, BudgetVersusActualShowsTheSumsExactly) {
    const std::string open = test::kMonthlyTotals + "key right 3\nkey return\n";
    for (const LargeSum& c : kLargeSums) {
        // Actual in full, its share 100.0, and the difference from no budget.
        const std::string figures = inFull(c.sum) + "  100.0  " + inFull(-c.sum);
        // Item 3 is the only item with an amount, so item, food and expense rows all show the same
        // three figures.
        const auto page1 = runOn(c, open);
        EXPECT_TRUE(holds(page1->row(6), figures)) << c.name << ": item 3\n" << page1->row(6);
        EXPECT_TRUE(holds(page1->row(10), figures)) << c.name << ": food";
        const auto page2 = runOn(c, open + "key down\n");
        EXPECT_TRUE(holds(page2->row(11), figures)) << c.name << ": expenses";
        // The balance has no share: nine blanks stand where the other rows have 100.0 and its
        // spacing. With no budget, balance and difference are both minus the sum.
        EXPECT_TRUE(holds(page2->row(19), inFull(-c.sum) + "         " + inFull(-c.sum))) << c.name << ": balance";
    }
}

TEST(AppLargeSums, TheGraphScalesToTheWholeSum) {
    // Matched to kLargeSums by position, so a new case needs its label at the same index. The
    // labels are rounded: 16,999,983 reads as 1700万, that is 1700 x 10,000.
    const char* const tops[] = {"1700万", "3400万", " 1.0億"};
    for (std::size_t k = 0; k < std::size(kLargeSums); ++k) {
        const LargeSum& c = kLargeSums[k];
        const auto h = runOn(c, "key right\nkey return\n");
        EXPECT_TRUE(test::drawnText(*h, 45, 90, sjis(tops[k]), 7)) << c.name;
        // Days are 8 dots apart, so the bar of the 17th is probed at x = 136 + 118 = 254.
        EXPECT_EQ(h->machine.pixel(8 * 17 + 118, 98), 11) << c.name << ": the day's bar reaches the top";
    }
}

TEST(AppLargeSums, ThePrintsCarryTheSumsExactly) {
    ItemTable items;
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)] = {"item", 1};
    for (const LargeSum& c : kLargeSums) {
        MonthLedger ledger;
        // The count goes up before it is used as the index, so lines fill from slot 1 and
        // lineCount is also the index of the last one.
        for (const LedgerLine& line : largeLines(c)) ledger.lines[static_cast<std::size_t>(++ledger.lineCount)] = line;
        const std::string details = detailPrintJob(ledger, items, 5, "1993-05-17");
        // The balance drops by 999,999 with each line, so only the last line can show minus the
        // whole sum. The blanks around the figures keep a longer number from matching.
        EXPECT_TRUE(holds(details, " 999999 " + inFull(-c.sum) + " ")) << c.name << ": the last running balance";

        ActualsTable actuals;
        // The totals print takes its figures from this table and is not given the ledger, so the
        // table must be filled first.
        recomputeMonthActuals(ledger, 5, actuals);
        const std::string totals = totalsPrintJob(items, BudgetTable{}, actuals, 5, "1993-05-17");
        const std::string figures = inFull(c.sum) + "   100.0    " + inFull(-c.sum);
        EXPECT_TRUE(holds(totals, sjis("（食費計）") + "          0     0.0    " + figures)) << c.name;
        EXPECT_TRUE(holds(totals, sjis("＜支出計＞") + "          0     0.0    " + figures)) << c.name;
        EXPECT_TRUE(holds(totals, sjis("［収支計］") + "          0            " + inFull(-c.sum) + "            " +
                                      inFull(-c.sum)))
            << c.name;
    }
}

}  // namespace
}  // namespace mabu
