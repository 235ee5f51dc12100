#include "store/household/totals.h"

#include <gtest/gtest.h>

#include <limits>

#include "store_test_support.h"
#include "support/large_sums.h"

namespace mabu {
namespace {

LedgerLine line(const char* key, int item, float amount) { return {key, item, amount, std::string(40, ' ')}; }

TEST(StoreTotals, DayTotalsCountOnlyTheWorkingDay) {
    MonthLedger ledger;
    ledger.lineCount = 5;
    ledger.lines[1] = line("0517", 5, 1000);
    ledger.lines[2] = line("0517", 5, 250);
    ledger.lines[3] = line("0518", 5, 999);
    ledger.lines[4] = line("0517", 5, -50);
    ledger.lines[5] = line("0517", 28, 7);
    ledger.lines[6] = line("0517", 5, 12345);  // beyond the count
    // Month 5 and day 17 select the key 0517. Item 5 gets 1000 + 250 - 50 = 1200; the 999 of the
    // 18th and the line past the count stay out.
    const auto totals = computeDayItemTotals(ledger, 5, 17);
    EXPECT_EQ(totals[5], 1200);
    EXPECT_EQ(totals[28], 7);
    EXPECT_EQ(computeDayItemTotals(ledger, 5, 1)[5], 0);
    EXPECT_EQ(computeDayItemTotals(ledger, 6, 17)[5], 0);
}

TEST(StoreTotals, MonthActualsAreRebuiltFromTheLedger) {
    MonthLedger ledger;
    ledger.lineCount = 3;
    ledger.lines[1] = line("0501", 3, 100);
    ledger.lines[2] = line("0520", 3, 50);
    ledger.lines[3] = line("0520", 0, 80);  // item 0 of old files adds nowhere
    ActualsTable actuals;
    // Old values that must not survive: item 3 is replaced by 100 + 50 = 150 rather than added to,
    // and item 4, without a line, drops to 0.
    actuals.amounts[3][5] = 99999;
    actuals.amounts[4][5] = 1;
    actuals.amounts[3][4] = 42;
    recomputeMonthActuals(ledger, 5, actuals);
    EXPECT_EQ(actuals.amounts[3][5], 150);
    EXPECT_EQ(actuals.amounts[4][5], 0);
    EXPECT_EQ(actuals.amounts[3][4], 42) << "other months stay";
}

TEST(StoreTotals, LargeSumsAreExact) {
    for (const test::LargeSum& c : test::kLargeSums) {
        MonthLedger ledger;
        ledger.lineCount = c.lines;
        // All lines share one day and one item, so the day total and the month total must both
        // equal the table's sum.
        for (int i = 1; i <= c.lines; ++i) ledger.lines[static_cast<std::size_t>(i)] = line("0517", 3, test::kLargeLineAmount);
        ActualsTable actuals;
        recomputeMonthActuals(ledger, 5, actuals);
        EXPECT_EQ(actuals.amounts[3][5], c.sum) << c.name;
        EXPECT_EQ(computeDayItemTotals(ledger, 5, 17)[3], c.sum) << c.name;
    }
}

TEST(StoreTotals, ASumBeyondSinglePrecisionIsAnOverflow) {
    // Each near the largest single (the MBF bytes FF FF FF FF): two still
    // add up, three do not.
    const float huge = -std::numeric_limits<float>::max() / 2;
    MonthLedger ledger;
    ledger.lineCount = 3;
    for (int i = 1; i <= 3; ++i) ledger.lines[static_cast<std::size_t>(i)] = line("0517", 4, huge);
    ActualsTable actuals;
    EXPECT_EQ(test::fatalCode([&] { recomputeMonthActuals(ledger, 5, actuals); }), ErrorCode::Overflow);
    EXPECT_EQ(test::fatalCode([&] { computeDayItemTotals(ledger, 5, 17); }), ErrorCode::Overflow);
    ledger.lineCount = 2;
    recomputeMonthActuals(ledger, 5, actuals);
    // The same table went through the failed call above; the result shows that nothing of it was
    // added in.
    EXPECT_EQ(actuals.amounts[4][5], 2 * huge);
}

}  // namespace
}  // namespace mabu
