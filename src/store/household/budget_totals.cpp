/*
 * Adds up one month's budgets and actuals over the active items, then turns the sums into rows
 * with shares and differences. computeBudgetVsActual comes first, since the row functions take
 * their group bases from its result; itemBudgetRow must also be given the same month and tables
 * for its shares to fit those bases.
 */
#include "store/household/budget_totals.h"

namespace mabu {

BudgetVsActual computeBudgetVsActual(const ItemTable& items, const BudgetTable& budgets,
                                     const ActualsTable& actuals, int month) {
    BudgetVsActual r;
    GroupTotals& t = r.totals;
    ShareBases& b = r.bases;
    const auto m = static_cast<std::size_t>(month);
    const auto budget = [&](int i) { return budgets.amounts[static_cast<std::size_t>(i)][m]; };
    const auto actual = [&](int i) { return actuals.amounts[static_cast<std::size_t>(i)][m]; };
    for (int i = kFirstExpenseItem; i <= kLastExpenseItem; ++i) {
        if (!isActiveItem(items, i)) continue;
        // Food items count twice on purpose: in the food subtotal and in the expense total below.
        if (i <= kLastFoodItem) {
            t.foodBudget += budget(i);
            t.foodActual += actual(i);
        }
        // Dividing by 100 here makes amount / base a percentage: budgets of 30,000 and 20,000 give
        // a base of about 500, and 30,000 / 500 is 60.
        b.expenseBudgetBase += budget(i) / 100;
        b.expenseActualBase += actual(i) / 100;
        t.expenseBudget += budget(i);
        t.expenseActual += actual(i);
    }
    for (int i = kFirstIncomeItem; i <= kLastIncomeItem; ++i) {
        if (!isActiveItem(items, i)) continue;
        b.incomeBudgetBase += budget(i) / 100;
        b.incomeActualBase += actual(i) / 100;
        t.incomeBudget += budget(i);
        t.incomeActual += actual(i);
    }
    return r;
}

namespace {

// With no amounts in the group the base is still 1e-9, so a zero amount gives a share of 0 and not
// NaN.
BudgetRow row(double budget, double budgetBase, double actual, double actualBase, double difference) {
    return {budget, budget / budgetBase, actual, actual / actualBase, difference};
}

}  // namespace

BudgetRow itemBudgetRow(const BudgetVsActual& sums, const BudgetTable& budgets, const ActualsTable& actuals,
                        int month, int item) {
    const auto i = static_cast<std::size_t>(item), m = static_cast<std::size_t>(month);
    const double budget = budgets.amounts[i][m], actual = actuals.amounts[i][m];
    const ShareBases& b = sums.bases;
    // Positive is favourable on both sides: 30,000 budgeted and 25,000 spent gives 5,000, and
    // 200,000 planned and 210,000 received gives 10,000.
    if (item <= kLastExpenseItem)
        return row(budget, b.expenseBudgetBase, actual, b.expenseActualBase, budget - actual);
    return row(budget, b.incomeBudgetBase, actual, b.incomeActualBase, actual - budget);
}

BudgetRow foodBudgetRow(const BudgetVsActual& sums) {
    const GroupTotals& t = sums.totals;
    const ShareBases& b = sums.bases;
    return row(t.foodBudget, b.expenseBudgetBase, t.foodActual, b.expenseActualBase, t.foodBudget - t.foodActual);
}

BudgetRow expenseBudgetRow(const BudgetVsActual& sums) {
    const GroupTotals& t = sums.totals;
    const ShareBases& b = sums.bases;
    return row(t.expenseBudget, b.expenseBudgetBase, t.expenseActual, b.expenseActualBase,
               t.expenseBudget - t.expenseActual);
}

BudgetRow incomeBudgetRow(const BudgetVsActual& sums) {
    const GroupTotals& t = sums.totals;
    const ShareBases& b = sums.bases;
    return row(t.incomeBudget, b.incomeBudgetBase, t.incomeActual, b.incomeActualBase,
               t.incomeActual - t.incomeBudget);
}

// Budgeted 200,000 less 150,000 is 50,000 and actual 210,000 less 140,000 is 70,000, so the
// difference is 20,000.
BalanceRow budgetBalanceRow(const BudgetVsActual& sums) {
    const GroupTotals& t = sums.totals;
    return {t.incomeBudget - t.expenseBudget, t.incomeActual - t.expenseActual,
            t.incomeActual - t.expenseActual - t.incomeBudget + t.expenseBudget};
}

}  // namespace mabu
