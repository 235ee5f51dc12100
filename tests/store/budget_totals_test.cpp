/*
 * Checks how one month's budgets and actuals are summed by group, and how the rows of the
 * comparison follow from those sums. Each test fills the item, budget and actuals tables in memory
 * and runs computeBudgetVsActual for month 5; two of them pass the result on to the row functions.
 * Amounts are indexed by item, then month. A positive difference is good for the household: budget
 * less actual for expenses, actual less budget for income.
 */
#include "store/household/budget_totals.h"

#include <gtest/gtest.h>

#include "support/large_sums.h"

namespace mabu {
namespace {

TEST(StoreBudgetTotals, ActiveItemsOnlyAndBasesFromOneBillionth) {
    ItemTable items;
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)].active = 1;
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
    // Food is part of the expenses: 30000 + 10000, without the 5000 of the inactive item.
    EXPECT_EQ(r.totals.expenseBudget, 40000);
    EXPECT_EQ(r.totals.foodActual, 25000);
    EXPECT_EQ(r.totals.expenseActual, 25000);
    EXPECT_EQ(r.totals.incomeActual, 200000);
    EXPECT_EQ(r.totals.incomeBudget, 0);
    // A base is a hundredth of its total, so an amount divided by it is a percentage: 10000 / 400
    // = 25. The tiny start keeps an empty group from dividing by zero.
    EXPECT_FLOAT_EQ(r.bases.expenseBudgetBase, 400);
    EXPECT_FLOAT_EQ(r.bases.incomeActualBase, 2000);
    EXPECT_EQ(r.bases.incomeBudgetBase, 1e-9) << "an empty group keeps its start";
    EXPECT_FLOAT_EQ(budgets.amounts[7][5] / r.bases.expenseBudgetBase, 25.0f);
}

// 22 budgets of 999,999 and the actuals of large months add up exactly.
TEST(StoreBudgetTotals, LargeSumsAreExact) {
    ItemTable items;
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)].active = 1;
    BudgetTable budgets;
    for (int i = kFirstExpenseItem; i <= kLastExpenseItem; ++i) budgets.amounts[static_cast<std::size_t>(i)][5] = 999999;
    for (const test::LargeSum& c : test::kLargeSums) {
        ActualsTable actuals;
        actuals.amounts[1][5] = static_cast<double>(c.sum);
        // Beyond 16,777,216 a float cannot hold every whole number, so this single unit would be
        // lost in such a sum.
        actuals.amounts[7][5] = 1;
        actuals.amounts[23][5] = static_cast<double>(c.sum);
        const BudgetVsActual r = computeBudgetVsActual(items, budgets, actuals, 5);
        EXPECT_EQ(r.totals.expenseBudget, 21999978) << c.name;
        EXPECT_EQ(r.totals.foodActual, c.sum) << c.name;
        EXPECT_EQ(r.totals.expenseActual, c.sum + 1) << c.name;
        EXPECT_EQ(expenseBudgetRow(r).difference, 21999978 - c.sum - 1) << c.name;
        EXPECT_EQ(incomeBudgetRow(r).difference, c.sum) << c.name;
        const BalanceRow balance = budgetBalanceRow(r);
        EXPECT_EQ(balance.budget, -21999978) << c.name;
        // Income less expenses: sum - (sum + 1) = -1. The difference is actual less budget, -1 +
        // 21999978 = 21999977.
        EXPECT_EQ(balance.actual, -1) << c.name;
        EXPECT_EQ(balance.difference, 21999977) << c.name;
    }
}

TEST(StoreBudgetTotals, RowsCountTheDifferenceAsTheirGroupDoes) {
    ItemTable items;
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)].active = 1;
    BudgetTable budgets;
    ActualsTable actuals;
    budgets.amounts[3][5] = 1000;  // overspent
    actuals.amounts[3][5] = 1500;
    budgets.amounts[24][5] = 3000;  // less received than planned
    actuals.amounts[24][5] = 2000;
    const BudgetVsActual sums = computeBudgetVsActual(items, budgets, actuals, 5);

    const BudgetRow expense = itemBudgetRow(sums, budgets, actuals, 5, 3);
    EXPECT_EQ(expense.difference, -500);
    EXPECT_FLOAT_EQ(expense.budgetShare, 100);
    const BudgetRow income = itemBudgetRow(sums, budgets, actuals, 5, 24);
    EXPECT_EQ(income.difference, -1000);
    EXPECT_FLOAT_EQ(income.actualShare, 100);
    EXPECT_EQ(foodBudgetRow(sums).difference, -500);
    EXPECT_EQ(expenseBudgetRow(sums).actual, 1500);
    EXPECT_EQ(incomeBudgetRow(sums).difference, -1000);
    const BalanceRow balance = budgetBalanceRow(sums);
    // 3000 - 1000 planned and 2000 - 1500 actual, so the balance falls short by 1500.
    EXPECT_EQ(balance.budget, 2000);
    EXPECT_EQ(balance.actual, 500);
    EXPECT_EQ(balance.difference, -1500);
}

}  // namespace
}  // namespace mabu
