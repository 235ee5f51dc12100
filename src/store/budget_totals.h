#pragma once
// The budget-versus-actual sums of a month: group totals over the active
// items and the bases that turn an amount into a share in per cent. Shared
// by the table on screen and the totals print.
#include "store/tables.h"

namespace mabu {

struct GroupTotals {
    float foodBudget = 0, foodActual = 0;
    float expenseBudget = 0, expenseActual = 0;
    float incomeBudget = 0, incomeActual = 0;
};

// Each base starts at 1e-9 (never a zero divisor) and gains amount / 100 per
// active item of its group.
struct ShareBases {
    float expenseBudgetBase = 1e-9f, expenseActualBase = 1e-9f;
    float incomeBudgetBase = 1e-9f, incomeActualBase = 1e-9f;
};

struct BudgetVsActual {
    GroupTotals totals;
    ShareBases bases;
};

// Single precision, items in ascending order as the old program added them:
// 1-22 (food 1-6 among them), then 23-28; inactive items count nowhere.
BudgetVsActual computeBudgetVsActual(const ItemTable& items, const BudgetTable& budgets,
                                     const ActualsTable& actuals, int month);

}  // namespace mabu
