/*
 * Adds up one month's budget and actual amounts over the active items, expenses first and then
 * income, filling the group totals and the share bases in the same pass.
 */
#include "store/budget_totals.h"

namespace mabu {

BudgetVsActual computeBudgetVsActual(const ItemTable& items, const BudgetTable& budgets,
                                     const ActualsTable& actuals, int month) {
    BudgetVsActual r;
    GroupTotals& t = r.totals;
    ShareBases& b = r.bases;
    const auto m = static_cast<std::size_t>(month);
    const auto budget = [&](int i) { return budgets.amounts[static_cast<std::size_t>(i)][m]; };
    const auto actual = [&](int i) { return actuals.amounts[static_cast<std::size_t>(i)][m]; };
    for (int i = FirstExpenseItem; i <= LastExpenseItem; ++i) {
        if (!isActiveItem(items, i)) continue;
        // Food items are expenses too, so their amounts count in both groups.
        if (i <= LastFoodItem) {
            t.foodBudget += budget(i);
            t.foodActual += actual(i);
        }
        // Dividing here makes amount / base a per cent at once: items of 3000 and 1000 give a base
        // of 40, and 3000 / 40 is 75.
        b.expenseBudgetBase += budget(i) / 100;
        b.expenseActualBase += actual(i) / 100;
        t.expenseBudget += budget(i);
        t.expenseActual += actual(i);
    }
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) {
        if (!isActiveItem(items, i)) continue;
        b.incomeBudgetBase += budget(i) / 100;
        b.incomeActualBase += actual(i) / 100;
        t.incomeBudget += budget(i);
        t.incomeActual += actual(i);
    }
    return r;
}

}  // namespace mabu
