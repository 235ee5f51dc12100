/*
 * Checks the two-page table that sets a month's budgets against its booked amounts, column by
 * column. Each test writes budgets and ledger lines into a household's folder, lets run() play the
 * keys, and compares the screen that is left with rows built by the helpers below. Since only the
 * last screen can be read, seeing both pages takes two households with the same data. Much of the
 * attention goes to inactive items, which stay out of the sums the shares are based on and so can
 * have shares far above 100 percent.
 */
#include "views/budget_vs_actual.h"

#include <gtest/gtest.h>

#include <memory>

#include "reports/totals_print.h"
#include "views/views_support.h"

namespace mabu {
namespace {

// The monthly-totals menu, then its item 3.
const std::string kOpenTable = test::kMonthlyTotals + "key right 3\nkey return\n";

// The 55 columns of a row: number and name (or label), then the amounts.
std::string itemRow(const char* number, const char* utf8Name, const char* budget, const char* budgetShare,
                    const char* actual, const char* actualShare, const char* difference) {
    // Padded after the conversion because columns are counted in Shift-JIS bytes. With the name at
    // 10 bytes, the amounts 7 and the shares 5 wide, the row comes to 55; the budget starts at
    // offset 16 and its share at 25.
    std::string name = sjis(utf8Name);
    name.resize(10, ' ');
    return std::string(" ") + number + " " + name + "  " + budget + "  " + budgetShare + "  " + actual + "  " +
           actualShare + "  " + difference;
}

// The table's part of a text row, and that nothing follows it before the
// guidance box.
std::string tablePart(const test::Household& h, int row) {
    // The guidance box starts at offset 58, so the three columns before it must be blank.
    const std::string text = h.row(row);
    EXPECT_EQ(text.substr(55, 3), "   ") << "row " << row;
    return text.substr(0, 55);
}

// The labels passed in are 14 bytes long, as wide as an item's number, blank and name together,
// which puts the amounts in the same columns as in itemRow.
std::string subtotalRow(const char* utf8Label, const char* budget, const char* budgetShare, const char* actual,
                        const char* actualShare, const char* difference) {
    return " " + sjis(utf8Label) + " " + budget + "  " + budgetShare + "  " + actual + "  " + actualShare + "  " +
           difference;
}

TEST(ViewsBudgetVsActual, SharesSubtotalsAndDifferences) {
    test::Household h(kOpenTable + "key down\n");
    BudgetTable budgets;
    // Items 1 and 2 make a base of 4000, hence shares of 25.0 and 75.0.
    budgets.amounts[1][5] = 1000;
    budgets.amounts[2][5] = 3000;
    // Item 23 is the first income item, which page 2 numbers from 1 again.
    budgets.amounts[23][5] = 200000;
    budgets.amounts[1][4] = 777;  // another month
    test::writeBudgets(h, 93, budgets);
    test::bookLines(h, 93, 5, {test::ledgerLine("0502", 1, 1500), test::ledgerLine("0525", 23, 150000)});

    // The same data without the page key, to see page 1.
    test::Household page1(kOpenTable);
    test::writeBudgets(page1, 93, budgets);
    test::bookLines(page1, 93, 5, {test::ledgerLine("0502", 1, 1500), test::ledgerLine("0525", 23, 150000)});
    EXPECT_FALSE(page1.run());
    // Spending above the budget: a negative difference.
    EXPECT_EQ(tablePart(page1, 4), itemRow(" 1", "主食", "   1000", " 25.0", "   1500", "100.0", "   -500"));
    EXPECT_EQ(tablePart(page1, 5), itemRow(" 2", "副食", "   3000", " 75.0", "      0", "  0.0", "   3000"));
    // For expenses the difference is budget minus actual: 4000 - 1500 = 2500 left to spend.
    EXPECT_EQ(tablePart(page1, 10), subtotalRow("■［食費小計］", "   4000", "100.0", "   1500", "100.0", "   2500"));
    EXPECT_EQ(tablePart(page1, 11), itemRow(" 7", "住居費", "      0", "  0.0", "      0", "  0.0", "      0"));
    EXPECT_EQ(page1.colour(10, 3), 3);
    EXPECT_EQ(page1.colour(4, 3), 7);

    EXPECT_FALSE(h.run());
    EXPECT_EQ(tablePart(h, 4), itemRow("16", "交際費", "      0", "  0.0", "      0", "  0.0", "      0"));
    EXPECT_EQ(tablePart(h, 11), subtotalRow("■［支出小計］", "   4000", "100.0", "   1500", "100.0", "   2500"));
    // Income below its budget: a negative difference too.
    EXPECT_EQ(tablePart(h, 12), itemRow(" 1", "給与", " 200000", "100.0", " 150000", "100.0", " -50000"));
    EXPECT_EQ(tablePart(h, 17), itemRow(" 6", "その他収入", "      0", "  0.0", "      0", "  0.0", "      0"));
    EXPECT_EQ(tablePart(h, 18), subtotalRow("■［収入小計］", " 200000", "100.0", " 150000", "100.0", " -50000"));
    // Income less expenses: 200000 - 4000 = 196000 budgeted and 150000 - 1500 = 148500 booked. As
    // with income, the difference is actual minus budget, -47500. The nine blanks stand where the
    // other rows have a share, with its gaps.
    EXPECT_EQ(tablePart(h, 19), " " + sjis("□［収 支 計］") + "  196000" + std::string(9, ' ') + " 148500" +
                                    std::string(9, ' ') + " -47500");
    EXPECT_EQ(h.colour(19, 3), 3);
    EXPECT_EQ(h.row(20), std::string(80, ' ')) << "nothing scrolled";
}

TEST(ViewsBudgetVsActual, AnEmptyMonthShowsZeros) {
    test::Household h(kOpenTable + "key down\n");
    EXPECT_FALSE(h.run());
    // No base to divide by, yet the shares come out as 0.0.
    EXPECT_EQ(tablePart(h, 11), subtotalRow("■［支出小計］", "      0", "  0.0", "      0", "  0.0", "      0"));
    EXPECT_EQ(tablePart(h, 12), itemRow(" 1", "給与", "      0", "  0.0", "      0", "  0.0", "      0"));
    EXPECT_EQ(tablePart(h, 19), " " + sjis("□［収 支 計］") + "       0" + std::string(9, ' ') + "      0" +
                                    std::string(9, ' ') + "      0");
}

TEST(ViewsBudgetVsActual, InactiveItemsAndLongNames) {
    test::Household h(kOpenTable);
    test::setItem(h, 3, 0, sjis("調味料"));
    // a + five double-byte characters: the cut at 10 bytes splits the fifth.
    test::setItem(h, 4, 1, "a" + sjis("嗜好品です"));
    BudgetTable budgets;
    budgets.amounts[3][5] = 5;  // inactive, while every active budget is 0
    test::writeBudgets(h, 93, budgets);
    // Item 5's 20 is the only active spending and so the base: the inactive item's 80 is a share
    // of 400.0 and is missing from the subtotal below.
    test::bookLines(h, 93, 5, {test::ledgerLine("0502", 3, 80), test::ledgerLine("0502", 5, 20)});
    EXPECT_FALSE(h.run());
    const std::string row = h.row(6);
    EXPECT_EQ(row.substr(0, 24), itemRow(" 3", "調味料", "      5", "", "", "", "").substr(0, 24));
    EXPECT_EQ(row.substr(25, 13), "%5000000000.0") << "a share of 5 / 1e-9 in full behind %";
    // The wide share takes 13 characters instead of 5, so the actual amount's field moves from
    // offset 32 to 40 and the gap before it to 38.
    EXPECT_EQ(row.substr(38, 25), "       80  400.0      -75") << "the rest of the row pushed on";
    EXPECT_EQ(h.colour(6, 3), 3);
    // The name is 1 + 5 * 2 = 11 bytes long. The character split by the cut is dropped whole and a
    // blank fills its place, so no half character reaches the screen.
    EXPECT_EQ(h.row(7).substr(4, 10), "a" + sjis("嗜好品で") + " ");
    EXPECT_EQ(h.row(8).substr(0, 4), "  5 ") << "the long row does not push the next one";
    EXPECT_EQ(tablePart(h, 10), subtotalRow("■［食費小計］", "      0", "  0.0", "     20", "100.0", "    -20"));
}

// A share too wide for "###.#" shows in full behind "%", as the totals
// print shows it, but for the one that would push its row past column 80.
TEST(ViewsBudgetVsActual, WideSharesInFullWhileTheRowFits) {
    // Item 3 inactive, item 1 the only active amounts.
    struct Case {
        float budget3, actual3, actual1;
        const char* figures;  // item 3's row from its budget on
        const char* share;    // the wide share the totals print shows too
    };
    // First, 6000 against an active base of 500 gives 1200.0. Second, no active budget leaves 1e-9
    // to divide by: 500 / 1e-9. Third, both shares would be 19 characters wide and end the row at
    // 83; with the budget's share replaced by asterisks it ends at 70, so the other one still
    // fits.
    const Case cases[] = {
        {0, 6000, 500, "      0    0.0     6000  %1200.0    -6000", "%1200.0"},
        {500, 400, 500, "    500  %500000000000.0      400   80.0      100", "%500000000000.0"},
        {5000000, 4999999, 0, "5000000  ****.*  4999999  %4999999000000000.0        1", "%4999999000000000.0"},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenTable);
        test::setItem(h, 3, 0, sjis("調味料"));
        BudgetTable budgets;
        budgets.amounts[3][5] = c.budget3;
        test::writeBudgets(h, 93, budgets);
        test::bookLines(h, 93, 5, {test::ledgerLine("0502", 3, c.actual3), test::ledgerLine("0502", 1, c.actual1)});
        EXPECT_FALSE(h.run());
        const std::string figures = c.figures;
        // The extra blank checks that nothing follows the last figure.
        EXPECT_EQ(h.row(6).substr(16, figures.size() + 1), figures + " ") << c.figures;
        EXPECT_EQ(h.row(7).substr(0, 4), "  4 ") << "the next row in its place";

        // The print is made from the state the screen has just used, so both work on the same
        // items, budgets and actuals.
        const std::string print = totalsPrintJob(h.state->household.items, h.state->household.budgets,
                                                 h.state->household.actuals, 5, "1993-05-17");
        EXPECT_NE(print.find(c.share), std::string::npos) << c.share << " as printed";
    }
}

TEST(ViewsBudgetVsActual, NoRowRunsPastTheScreenAndPagesLeaveNothingBehind) {
    // An inactive item with a budget and an actual while every active base
    // is zero: both its shares divide by 1e-9.
    const auto household = [](const std::string& keys) {
        auto h = std::make_unique<test::Household>(kOpenTable + keys);
        test::setItem(*h, 3, 0, sjis("調味料"));
        BudgetTable budgets;
        budgets.amounts[3][5] = 5000000;
        test::writeBudgets(*h, 93, budgets);
        test::bookLines(*h, 93, 5, {test::ledgerLine("0502", 3, 4999999)});
        EXPECT_FALSE(h->run());
        return h;
    };
    const auto page1 = household("");
    EXPECT_EQ(page1->row(4).substr(0, 8), "  1 " + sjis("主食")) << "item 1 on the first row, nothing scrolled";
    EXPECT_EQ(page1->row(6).substr(16, 16), "5000000  ****.* ");
    // Such a row runs on over the guidance box, which is why a page turn has to clear more than
    // the table's own 55 columns.
    EXPECT_NE(page1->row(6).substr(56), std::string(24, ' ')) << "a row longer than the table's";
    EXPECT_EQ(page1->row(7).substr(0, 4), "  4 ") << "the next row in its place";

    const auto page2 = household("key down\n");
    EXPECT_EQ(page2->row(6).substr(55), std::string(25, ' ')) << "nothing of page 1's item 3";
    const auto back = household("key down\nkey up\n");
    // Returning must rebuild page 1 exactly, the overlong row included.
    for (int r = 4; r <= 19; ++r) EXPECT_EQ(back->row(r), page1->row(r)) << "row " << r;
}

TEST(ViewsBudgetVsActual, EachPageWithItsRulesAndTheViewportToRow20) {
    for (const test::PageTurn& c : test::pageTurns("key right\n")) {
        test::Household h(kOpenTable + c.keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(test::ruleColours(h), test::pageRules(c.page)) << c.keys;
        // Number 1 appears on both pages: as the first expense item on row 4 of page 1, and as the
        // first income item on row 12 of page 2.
        EXPECT_EQ(h.row(c.page == 1 ? 4 : 12).substr(0, 4), "  1 ") << c.keys;
        // Four bytes are the first two characters of the name, enough to tell item 1 from item 16.
        EXPECT_EQ(h.row(4).substr(4, 4), c.page == 1 ? sjis("主食") : sjis("交際")) << c.keys;
        EXPECT_EQ(h.state->machine().text().viewportBottom(), 20) << c.keys;
        EXPECT_TRUE(test::drawnText(h, 32, 38, sjis("項　　目     予　算  （％）  実  績  （％）  差　額"), 7));
        EXPECT_EQ(h.machine.pixel(100, 59), 9);
        EXPECT_EQ(h.machine.pixel(100, 60), 11);
        EXPECT_EQ(h.row(16).substr(58, 20), sjis("[↑↓]キーで残りを表"));
    }

    test::Household left(kOpenTable + "key down\nkey esc\n");
    test::bookLines(left, 93, 5, {test::ledgerLine("0502", 1, 1500)});
    EXPECT_FALSE(left.run());
    // The screen lowers the text viewport to row 20 while it is open and must set it back to 19 on
    // leaving, for the screens that follow.
    EXPECT_EQ(left.state->machine().text().viewportBottom(), 19);
    EXPECT_EQ(left.row(3).substr(19, 7), "   1500") << "the month's actuals";
    EXPECT_EQ(left.machine.pixel(200, 380), 0) << "the tall panel's foot cleared";
    // The mark after キ here is a full-width minus, unlike the long-vowel mark in the table's own
    // prompt. The comparison is byte by byte, so the two must not be made alike.
    EXPECT_EQ(left.row(16).substr(58, 20), sjis("[←→]キ－で処理項目"));
}

}  // namespace
}  // namespace mabu
