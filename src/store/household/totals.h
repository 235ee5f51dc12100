#pragma once
// Totals worked out from the month's ledger lines.
#include <array>

#include "store/records/tables.h"

namespace mabu {

// One amount or sum per item, 1-28, held exactly; entry 0 is never used.
using ItemAmounts = std::array<double, kItemCount + 1>;

// The working day's total per item, from the lines whose date key is the
// day's; entry 0 unused.
ItemAmounts computeDayItemTotals(const MonthLedger& ledger, int month, int day);
// The month's column of the actuals rebuilt from the month's lines.
// Sums are exact; in both, one beyond the single-precision range (which
// the amount files could not hold) is FatalError(Overflow).
void recomputeMonthActuals(const MonthLedger& ledger, int month, ActualsTable& actuals);

}  // namespace mabu
