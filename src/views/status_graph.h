#pragma once
// The month's spending accumulated day by day against its budget, as a
// graph over the work area; up and down step through the months.
#include <array>

#include "home/program_state.h"

namespace mabu {

// What the graph of one month is drawn from (expense items only).
// Exact sums.
struct MonthSpending {
    std::array<double, 32> dailySpend{};  // days 0-31
    double actualTotal = 0;
    double budgetTotal = 0;  // active items only
};

// Lines of any expense item count, active or not; a line whose day lies
// outside 0-31 counts in the total alone.
MonthSpending computeMonthSpending(const MonthLedger& ledger, const ItemTable& items, const BudgetTable& budgets,
                                   int month);

void StatusGraph(ProgramState& state);

}  // namespace mabu
