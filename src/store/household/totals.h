#pragma once
// Totals worked out from the month's ledger lines.
#include <array>

#include "store/records/tables.h"

namespace mabu {

// One amount per item, 1-28; entry 0 is never used.
using ItemAmounts = std::array<float, kItemCount + 1>;

// The working day's total per item, from the lines whose date key is the
// day's; entry 0 unused.
ItemAmounts computeDayItemTotals(const MonthLedger& ledger, int month, int day);
// The month's column of the actuals rebuilt from the month's lines.
// In both, a sum beyond single precision is FatalError(Overflow).
void recomputeMonthActuals(const MonthLedger& ledger, int month, ActualsTable& actuals);

}  // namespace mabu
