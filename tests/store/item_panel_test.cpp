#include "store/item_panel.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

LedgerLine line(const char* key, int item, float amount) { return {key, item, amount, std::string(40, ' ')}; }

TEST(StoreItemPanel, DayTotalsCountOnlyTheWorkingDay) {
    MonthLedger ledger;
    ledger.lineCount = 5;
    ledger.lines[1] = line("0517", 5, 1000);
    ledger.lines[2] = line("0517", 5, 250);
    ledger.lines[3] = line("0518", 5, 999);
    ledger.lines[4] = line("0517", 5, -50);
    ledger.lines[5] = line("0517", 28, 7);
    ledger.lines[6] = line("0517", 5, 12345);  // beyond the count
    const auto totals = computeDayItemTotals(ledger, 5, 17);
    EXPECT_EQ(totals[5], 1200);
    EXPECT_EQ(totals[28], 7);
    EXPECT_EQ(computeDayItemTotals(ledger, 5, 1)[5], 0);
    EXPECT_EQ(computeDayItemTotals(ledger, 6, 17)[5], 0);
}

TEST(StoreItemPanel, MonthActualsAreRebuiltFromTheLedger) {
    MonthLedger ledger;
    ledger.lineCount = 3;
    ledger.lines[1] = line("0501", 3, 100);
    ledger.lines[2] = line("0520", 3, 50);
    ledger.lines[3] = line("0520", 0, 80);  // item 0 of old files adds nowhere
    ActualsTable actuals;
    // The first index is the item, the second the month. Item 3 must become 100 + 50 = 150, and
    // item 4, which has no line, must drop to 0 and not keep its old 1.
    actuals.amounts[3][5] = 99999;
    actuals.amounts[4][5] = 1;
    actuals.amounts[3][4] = 42;
    recomputeMonthActuals(ledger, 5, actuals);
    EXPECT_EQ(actuals.amounts[3][5], 150);
    EXPECT_EQ(actuals.amounts[4][5], 0);
    EXPECT_EQ(actuals.amounts[3][4], 42) << "other months stay";
}

TEST(StoreItemPanel, LabelsAndDividers) {
    test::TestMachine m;
    m.machine.text().setRows(20);
    ItemTable items;
    for (int i = 1; i <= ItemCount; ++i) items.rows[static_cast<std::size_t>(i)] = {sjis("科目"), 1};
    // An inactive item keeps its label but is drawn in colour 3, where the active item 5 gets 7.
    items.rows[12].active = 0;
    drawItemPanelFrame(m.toolkit);
    drawItemPanelLabels(m.toolkit, items);
    const auto& t = m.display.text;
    EXPECT_EQ(t.rowText(7).substr(2, 8), sjis(" 5  科目"));
    EXPECT_EQ(t.rowText(15).substr(2, 8), sjis("12  科目"));
    EXPECT_EQ(t.cell(15, 3).colour, 3);
    EXPECT_EQ(t.cell(7, 3).colour, 7);
    EXPECT_EQ(t.rowText(3).substr(30, 8), sjis("16  科目"));
    EXPECT_EQ(t.rowText(16).substr(30, 8), sjis("28  科目"));
    EXPECT_EQ(t.rowText(9).substr(2, 15), sjis("□ ［食費小計］"));
    EXPECT_EQ(t.cell(9, 3).colour, 3);
    EXPECT_EQ(t.rowText(10).substr(30, 15), sjis("□ ［支出合計］"));
    EXPECT_EQ(t.rowText(17).substr(30, 15), sjis("□ ［収入合計］"));
    struct Pixel {
        int x, y, colour;
    };
    // Neighbouring points such as y 159 and 160 have different colours, so a divider that is off
    // by one pixel shows up.
    for (const Pixel p : {Pixel{224, 100, 9}, {225, 38, 10}, {226, 100, 11}, {100, 159, 9}, {100, 160, 11},
                          {300, 339, 9}, {300, 340, 11}, {300, 200, 11}})
        EXPECT_EQ(m.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

}  // namespace
}  // namespace mabu
