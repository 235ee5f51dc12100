/*
 * Checks the home screen's column of amounts by reading text cells back, and the balance figure by
 * looking at drawn pixels. Amounts sit in state.home.amountColumn under their item number;
 * showAmountColumn prints them with subtotals, and the day, actuals and budget functions print the
 * same column from other tables. The balance figure is worked out from the actuals on its own
 * path. Each test builds a fresh ColumnScreen, so nothing carries over.
 */
#include "home/amount_column.h"

#include <gtest/gtest.h>

#include <utility>

#include "home/item_panel.h"
#include "base/encoding.h"
#include "support/drawn_text.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

struct ColumnScreen {
    ColumnScreen() {
        m.machine.text().setRows(20);
        // All items start active with 1, so a test switches off just the ones it is about. Item
        // numbers count from 1.
        for (int i = 1; i <= kItemCount; ++i) state.household.items.rows[static_cast<std::size_t>(i)] = {"item", 1};
    }
    std::string cellText(int row, int column) const { return m.display.text.rowText(row).substr(column - 1, 7); }
    int colour(int row, int column) const { return m.display.text.cell(row, column).colour; }

    // m must stay declared before state: members are built in declaration order, and state is
    // given m.machine.
    test::TestMachine m;
    ProgramState state{m.machine, "."};
};

TEST(HomeAmountColumn, PlacesSumsAndInactiveItems) {
    ColumnScreen s;
    s.state.household.items.rows[2].active = 0;
    s.state.household.items.rows[24].active = 2;  // only exactly 1 counts
    s.state.home.amountColumn[1] = 100;
    s.state.home.amountColumn[2] = 40;  // inactive: shown, not summed
    s.state.home.amountColumn[7] = 1000;
    s.state.home.amountColumn[16] = 5;
    s.state.home.amountColumn[22] = -300;
    s.state.home.amountColumn[23] = 250000;
    s.state.home.amountColumn[24] = 9;
    s.state.home.amountColumn[28] = 1;
    showAmountColumn(s.state);
    struct Expect {
        int row, column;
        const char* text;
        int colour;
    };
    // Expenses are 100 + 1000 + 5 - 300 = 805, income is 250000 + 1 = 250001, and the balance
    // 250001 - 805 = 249196; the inactive 40 and 9 are left out.
    const Expect cells[] = {{3, 20, "    100", 7},  {4, 20, "     40", 3},  {9, 20, "    100", 3},
                            {10, 20, "   1000", 7}, {3, 48, "      5", 7},  {9, 48, "   -300", 7},
                            {10, 48, "    805", 3}, {11, 48, " 250000", 7}, {12, 48, "      9", 3},
                            {16, 48, "      1", 7}, {17, 48, " 250001", 3}, {18, 48, " 249196", 3}};
    for (const auto& e : cells) {
        EXPECT_EQ(s.cellText(e.row, e.column), e.text) << e.row << "," << e.column;
        // The figures are right-aligned, so the seventh column holds a digit whose colour can be
        // read.
        EXPECT_EQ(s.colour(e.row, e.column + 6), e.colour) << e.row << "," << e.column;
    }
}

TEST(HomeAmountColumn, WideAmountsRunOnInFullBehindPercent) {
    ColumnScreen s;
    s.state.toolkit.printAt(3, 31, "label", 7);
    s.state.home.amountColumn[1] = 12345678;
    s.state.home.amountColumn[7] = 9654300;
    showAmountColumn(s.state);
    // Eleven columns are the seven of the cell and the gap of four up to the label at column 31.
    const auto at = [&](int row, int column, std::size_t n) {
        return s.m.display.text.rowText(row).substr(static_cast<std::size_t>(column - 1), n);
    };
    EXPECT_EQ(at(3, 20, 11), "%12345678  ") << "an item";
    EXPECT_EQ(at(9, 20, 11), "%12345678  ") << "the food subtotal";
    EXPECT_EQ(at(10, 48, 11), "%21999978  ") << "the expense total";
    EXPECT_EQ(at(18, 48, 11), "%-21999978 ") << "the balance";
    EXPECT_EQ(at(3, 31, 5), "label") << "the text beside the gap";

    // Back within the cell, nothing of the long figure is left beside it.
    s.state.home.amountColumn = {};
    s.state.home.amountColumn[1] = 5;
    showAmountColumn(s.state);
    EXPECT_EQ(at(3, 20, 11), "      5    ");
    EXPECT_EQ(at(18, 48, 11), "     -5    ");
    EXPECT_EQ(at(3, 31, 5), "label");
}

TEST(HomeAmountColumn, OnlyIncomeBooked) {
    ColumnScreen s;
    s.state.home.amountColumn[25] = 3000;
    showAmountColumn(s.state);
    EXPECT_EQ(s.cellText(10, 48), "      0");
    EXPECT_EQ(s.cellText(18, 48), "   3000");
}

TEST(HomeBalanceValue, CountsEveryItemAndKeepsEightColumns) {
    ActualsTable actuals;
    actuals.amounts[1][5] = 10000;
    actuals.amounts[22][5] = 2345;
    actuals.amounts[23][5] = 0;
    actuals.amounts[1][6] = 99;  // another month
    EXPECT_EQ(computeBalanceValue(actuals, 5), -12345);
    // The text is eight columns wide. -13345677 needs nine characters, and with three digits
    // -1.33E+07 still does, so two are used; 100999899 becomes 1E+08 and is padded on the left.
    const std::pair<double, const char*> texts[] = {
        {-12345, "  -12345"},
        {0, "       0"},
        {1234567, " 1234567"},
        {-9999999, "-9999999"},
        {10000000, "10000000"},    // every digit of the exact sum, the blank sign position given up
        {16777217, "16777217"},
        {33554435, "33554435"},
        {99999999, "99999999"},
        {123.4567f, "123.4567"},
        {-13345677, "-1.3E+07"},   // too wide: fewer digits, never a cut-off figure
        {-21999978, "-2.2E+07"},
        {100999899, "   1E+08"},
        {123456789.0f, " 1.2E+08"},
        {-1234.567f, "-1234.57"},
        {-3.4e38f, "-3.4E+38"},
    };
    for (const auto& [value, text] : texts) EXPECT_EQ(balanceText(value), text) << value;

    ColumnScreen s;
    // Skipping item 1 would give -2345 instead of -12345.
    s.state.household.items.rows[1].active = 0;  // inactive items still count here
    s.state.household.actuals = actuals;
    s.state.household.date.month = 5;
    showBalanceValue(s.state);
    EXPECT_TRUE(test::drawnText(s.m, 552, 269, balanceText(-12345), 15, 0));
}

TEST(HomeAmountColumn, SourcesOfTheColumn) {
    ColumnScreen s;
    s.state.household.date.month = 5;
    // Item 3 gets a different figure in each source, so the cell shows which table was read.
    s.state.home.dayItemTotals[3] = 11;
    s.state.household.actuals.amounts[3][5] = 22;
    s.state.household.budgets.amounts[3][9] = 33;
    s.state.household.actuals.amounts[23][5] = 7;
    showDayTotalsColumn(s.state);
    EXPECT_EQ(s.cellText(5, 20), "     11");
    // The balance is 7 - 22 = -15 from the actuals, although the column shows the day total 11.
    EXPECT_TRUE(test::drawnText(s.m, 552, 269, balanceText(-15), 15, 0));
    showActualsColumn(s.state);
    EXPECT_EQ(s.cellText(5, 20), "     22");
    // The box covers eight characters of 8 by 16 pixels. Filled with colour 5 first, it gives away
    // a balance drawn by the budget column.
    const int x1 = 552, y1 = 269, x2 = 552 + 8 * 8 - 1, y2 = 269 + 15;
    s.m.machine.graphics().fillBox(x1, y1, x2, y2, 5);
    showBudgetColumn(s.state, 9);
    EXPECT_EQ(s.cellText(5, 20), "     33");
    int untouched = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) untouched += s.m.pixel(x, y) == 5 ? 1 : 0;
    EXPECT_EQ(untouched, (x2 - x1 + 1) * (y2 - y1 + 1)) << "budgets leave the balance alone";
}

}  // namespace
}  // namespace mabu
