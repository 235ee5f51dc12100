#include "home/amount_column.h"

#include "format/display_masks.h"
#include "format/number_text.h"
#include "format/text_cuts.h"
#include "home/item_panel.h"

namespace mabu {
namespace {

// One amount in its cell. The mask's "%" overflow would run on over the
// text to the right, so it is cut to the cell and keeps "%" and the
// leading digits.
void printAmount(ProgramState& state, int row, int column, float amount, int colour) {
    const std::string_view mask = DisplayMasks::amountColumnValue;
    state.toolkit.printAt(row, column, leftCut(formatMask(mask, {amount}), mask.size()), colour);
}

void copyMonth(const AmountTable& table, int month, ItemAmounts& column) {
    for (int i = 1; i <= ItemCount; ++i)
        column[static_cast<std::size_t>(i)] =
            table.amounts[static_cast<std::size_t>(i)][static_cast<std::size_t>(month)];
}

}  // namespace

void showAmountColumn(ProgramState& state) {
    // Prints items first..last, adding the active ones to sum in item order
    // as the single-precision running sum always has.
    const auto printItems = [&state](int first, int last, float sum) {
        for (int i = first; i <= last; ++i) {
            const float amount = state.home.amountColumn[static_cast<std::size_t>(i)];
            const bool active = isActiveItem(state.household.items, i);
            if (active) sum += amount;
            printAmount(state, itemRow(i), itemAmountColumn(i), amount, active ? 7 : 3);
        }
        return sum;
    };
    const float food = printItems(FirstFoodItem, LastFoodItem, 0);
    printAmount(state, 9, 20, food, 3);
    const float expenses = printItems(LastFoodItem + 1, LastExpenseItem, food);
    printAmount(state, 10, 48, expenses, 3);
    const float income = printItems(FirstIncomeItem, LastIncomeItem, 0);
    printAmount(state, 17, 48, income, 3);
    printAmount(state, 18, 48, income - expenses, 3);
}

void showDayTotalsColumn(ProgramState& state) {
    state.home.amountColumn = state.home.dayItemTotals;
    showAmountColumn(state);
    showBalanceValue(state);
}

void showWorkingDayTotals(ProgramState& state) {
    const Household& h = state.household;
    state.home.dayItemTotals = computeDayItemTotals(h.ledger, h.date.month, h.date.day);
    showDayTotalsColumn(state);
}

void showMenuColumn(ProgramState& state) {
    if (state.home.menuColumn == MenuColumn::DayTotals) return showWorkingDayTotals(state);
    const Household& h = state.household;
    state.home.dayItemTotals = computeDayItemTotals(h.ledger, h.date.month, h.date.day);
    showActualsColumn(state);
}

void showActualsColumn(ProgramState& state) {
    copyMonth(state.household.actuals, state.household.date.month, state.home.amountColumn);
    showAmountColumn(state);
    showBalanceValue(state);
}

void drawBudgetMonthNumber(ProgramState& state, int budgetMonth) {
    // A one-digit month also wipes a second digit left by the month before.
    const std::string number = leftField(std::to_string(budgetMonth), 2);
    int x = 504;
    state.toolkit.drawText(x, 269, number, 13);
}

void showBudgetColumn(ProgramState& state, int budgetMonth) {
    drawBudgetMonthNumber(state, budgetMonth);
    copyMonth(state.household.budgets, budgetMonth, state.home.amountColumn);
    showAmountColumn(state);
}

float computeBalanceValue(const ActualsTable& actuals, int month) {
    const auto m = static_cast<std::size_t>(month);
    float value = 0;
    for (int i = FirstExpenseItem; i <= LastExpenseItem; ++i) value -= actuals.amounts[static_cast<std::size_t>(i)][m];
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) value += actuals.amounts[static_cast<std::size_t>(i)][m];
    return value;
}

std::string balanceText(float value) {
    constexpr std::size_t width = 8;
    std::string text = numberText(value);
    // The blank sign position of a value that is not negative may go.
    if (text.size() > width && text.front() == ' ') text.erase(0, 1);
    if (text.size() <= width) return rightField(text, width);
    // Cutting the text would lose the sign and leading digits; show the
    // overflow mark with as many leading digits of the whole value as fit.
    return rightField(leftCut("%" + fixedPointText(value, 0), width), width);
}

void showBalanceValue(ProgramState& state) {
    const float balance = computeBalanceValue(state.household.actuals, state.household.date.month);
    int x = 552;
    state.toolkit.drawText(x, 269, balanceText(balance), 15);
}

}  // namespace mabu
