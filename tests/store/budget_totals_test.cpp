#include "store/budget_totals.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(StoreBudgetTotals, ActiveItemsOnlyAndBasesFromOneBillionth) {
    ItemTable items;
    for (int i = 1; i <= ItemCount; ++i) items.rows[static_cast<std::size_t>(i)].active = 1;
    items.rows[2].active = 0;
    BudgetTable budgets;
    ActualsTable actuals;
    budgets.amounts[1][5] = 30000;
    budgets.amounts[2][5] = 5000;  // inactive: nowhere
    budgets.amounts[7][5] = 10000;
    actuals.amounts[1][5] = 25000;
    actuals.amounts[23][5] = 200000;
    budgets.amounts[1][4] = 99999;  // another month

    const BudgetVsActual r = computeBudgetVsActual(items, budgets, actuals, 5);
    EXPECT_EQ(r.totals.foodBudget, 30000);
    EXPECT_EQ(r.totals.expenseBudget, 40000);
    EXPECT_EQ(r.totals.foodActual, 25000);
    EXPECT_EQ(r.totals.expenseActual, 25000);
    EXPECT_EQ(r.totals.incomeActual, 200000);
    EXPECT_EQ(r.totals.incomeBudget, 0);
    EXPECT_FLOAT_EQ(r.bases.expenseBudgetBase, 400);
    EXPECT_FLOAT_EQ(r.bases.incomeActualBase, 2000);
    EXPECT_EQ(r.bases.incomeBudgetBase, 1e-9f) << "an empty group keeps its start";
    EXPECT_FLOAT_EQ(budgets.amounts[7][5] / r.bases.expenseBudgetBase, 25.0f);
}

}  // namespace
}  // namespace mabu
