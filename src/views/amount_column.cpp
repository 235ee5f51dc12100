/*
 * Copies day totals, actuals or one month's budgets into state.amountColumn, then prints that
 * column with its subtotals. The printing reads nothing but the shared column, so it must be
 * filled before showAmountColumn runs. The balance takes another path: it is summed from the
 * actuals of the working month, whatever the column holds, and the budget view does not redraw it.
 */
#include "views/amount_column.h"

#include "screen/display_masks.h"
#include "screen/number_text.h"
#include "store/item_panel.h"

namespace mabu {
namespace {

void printAmount(ProgramState& state, int row, int column, float amount, int colour) {
    state.toolkit.printAt(row, column, formatMask(state.masks.amountColumnValue, {amount}), colour);
}

}  // namespace

void showAmountColumn(ProgramState& state) {
    const auto& column = state.amountColumn;
    float expenses = 0;
    float income = 0;
    for (int i = 1; i <= LastExpenseItem; ++i) {
        const float amount = column[static_cast<std::size_t>(i)];
        int colour = 3;
        // An inactive item is still printed, in colour 3, but stays out of the sums.
        if (isActiveItem(state.items, i)) {
            expenses += amount;
            colour = 7;
        }
        printAmount(state, itemRow(i), itemAmountColumn(i), amount, colour);
        // The sum so far is the food subtotal; the same variable runs on to the expense total on
        // row 10, so the food items must come first.
        if (i == LastFoodItem) printAmount(state, 9, 20, expenses, 3);
    }
    printAmount(state, 10, 48, expenses, 3);
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) {
        const float amount = column[static_cast<std::size_t>(i)];
        int colour = 3;
        if (isActiveItem(state.items, i)) {
            income += amount;
            colour = 7;
        }
        printAmount(state, itemRow(i), itemAmountColumn(i), amount, colour);
    }
    printAmount(state, 17, 48, income, 3);
    printAmount(state, 18, 48, income - expenses, 3);
}

void showDayTotalsColumn(ProgramState& state) {
    state.amountColumn = state.dayItemTotals;
    showAmountColumn(state);
    showBalanceValue(state);
}

void showActualsColumn(ProgramState& state) {
    const auto month = static_cast<std::size_t>(state.date.month);
    for (int i = 1; i <= ItemCount; ++i)
        state.amountColumn[static_cast<std::size_t>(i)] = state.actuals.amounts[static_cast<std::size_t>(i)][month];
    showAmountColumn(state);
    showBalanceValue(state);
}

void showBudgetColumn(ProgramState& state, int budgetMonth) {
    // Left-aligned in the title's two-column blank, so a one-digit month
    // also wipes a second digit left by the month before.
    std::string number = std::to_string(budgetMonth);
    number.resize(2, ' ');
    int x = 504;
    state.toolkit.drawText(x, 269, number, 13);
    const auto month = static_cast<std::size_t>(budgetMonth);
    for (int i = 1; i <= ItemCount; ++i)
        state.amountColumn[static_cast<std::size_t>(i)] = state.budgets.amounts[static_cast<std::size_t>(i)][month];
    showAmountColumn(state);
}

// Counts inactive items too, so the result can differ from the difference on row 18, which leaves
// them out.
float computeBalanceValue(const ActualsTable& actuals, int month) {
    const auto m = static_cast<std::size_t>(month);
    float value = 0;
    for (int i = FirstExpenseItem; i <= LastExpenseItem; ++i) value -= actuals.amounts[static_cast<std::size_t>(i)][m];
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) value += actuals.amounts[static_cast<std::size_t>(i)][m];
    return value;
}

std::string balanceText(float value) {
    // Eight spaces in front make the cut below valid for any length: a text of 5 characters gets 3
    // spaces before it, one of 10 keeps its last 8.
    const std::string text = std::string(8, ' ') + numberText(value);
    return text.substr(text.size() - 8);
}

void showBalanceValue(ProgramState& state) {
    // Kept in the state as well as drawn.
    state.balanceValue = computeBalanceValue(state.actuals, state.date.month);
    int x = 552;
    state.toolkit.drawText(x, 269, balanceText(state.balanceValue), 15);
}

}  // namespace mabu
