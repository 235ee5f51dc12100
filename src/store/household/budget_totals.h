#pragma once
// The budget-versus-actual sums of a month: group totals over the active
// items and the bases that turn an amount into a share in per cent. Shared
// by the table on screen and the totals print.
#include "store/records/tables.h"

namespace mabu {

// Exact sums.
struct GroupTotals {
    double foodBudget = 0, foodActual = 0;
    double expenseBudget = 0, expenseActual = 0;
    double incomeBudget = 0, incomeActual = 0;
};

// Each base starts at 1e-9 (never a zero divisor) and gains amount / 100 per
// active item of its group.
struct ShareBases {
    double expenseBudgetBase = 1e-9, expenseActualBase = 1e-9;
    double incomeBudgetBase = 1e-9, incomeActualBase = 1e-9;
};

struct BudgetVsActual {
    GroupTotals totals;
    ShareBases bases;
};

// Items in ascending order as the old program added them: 1-22 (food 1-6
// among them), then 23-28; inactive items count nowhere. Sums are exact,
// shares in double precision.
BudgetVsActual computeBudgetVsActual(const ItemTable& items, const BudgetTable& budgets,
                                     const ActualsTable& actuals, int month);

// One row of the table and of the totals print: the amounts, their shares
// in per cent of the group's bases, and the difference as the group counts
// it: budget less actual for expenses (money left), actual less budget for
// income (more received than planned).
struct BudgetRow {
    double budget = 0, budgetShare = 0;
    double actual = 0, actualShare = 0;
    double difference = 0;
};

// Item 1-22 as an expense, 23-28 as income; active or not, against the
// active items' bases.
BudgetRow itemBudgetRow(const BudgetVsActual& sums, const BudgetTable& budgets, const ActualsTable& actuals,
                        int month, int item);
BudgetRow foodBudgetRow(const BudgetVsActual& sums);     // shares of the expense bases
BudgetRow expenseBudgetRow(const BudgetVsActual& sums);
BudgetRow incomeBudgetRow(const BudgetVsActual& sums);

// Income less expenses, budgeted and actual, and how far the actual
// balance is off the budgeted one (worked left to right).
struct BalanceRow {
    double budget = 0, actual = 0, difference = 0;
};
BalanceRow budgetBalanceRow(const BudgetVsActual& sums);

}  // namespace mabu
