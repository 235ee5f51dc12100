#include "store/household/totals.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/fatal_error.h"

namespace mabu {
namespace {

// Items outside 1-28 (tolerated in old files) have no slot to add to.
bool countsAsItem(int item) { return item >= 1 && item <= kItemCount; }

// A sum beyond the single-precision range is an overflow, as in the old
// runtime; below it a double of whole yen is exact.
void add(double& sum, float amount) {
    sum += amount;
    if (!(std::fabs(sum) <= FLT_MAX)) throw FatalError(ErrorCode::Overflow);
}

}  // namespace

ItemAmounts computeDayItemTotals(const MonthLedger& ledger, int month, int day) {
    ItemAmounts totals{};
    char key[16];
    std::snprintf(key, sizeof key, "%02d%02d", month, day);
    for (int i = 1; i <= ledger.lineCount && i <= kMaxLedgerLines; ++i) {
        const LedgerLine& line = ledger.lines[static_cast<std::size_t>(i)];
        if (line.dateKey == key && countsAsItem(line.item))
            add(totals[static_cast<std::size_t>(line.item)], line.amount);
    }
    return totals;
}

void recomputeMonthActuals(const MonthLedger& ledger, int month, ActualsTable& actuals) {
    const auto m = static_cast<std::size_t>(month);
    for (int s = 1; s <= kItemCount; ++s) actuals.amounts[static_cast<std::size_t>(s)][m] = 0;
    for (int i = 1; i <= ledger.lineCount && i <= kMaxLedgerLines; ++i) {
        const LedgerLine& line = ledger.lines[static_cast<std::size_t>(i)];
        if (countsAsItem(line.item)) add(actuals.amounts[static_cast<std::size_t>(line.item)][m], line.amount);
    }
}

}  // namespace mabu
