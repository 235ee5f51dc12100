#include "home/amount_column.h"

#include "format/display_masks.h"
#include "format/number_text.h"
#include "format/text_cuts.h"
#include "home/item_panel.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// The last text column of the blank gap right of each half's cells: before
// the right half's labels, and before the guidance on the right.
int gapEnd(int column) { return column < 48 ? 30 : 58; }

// One amount in its cell. One too wide shows in full behind "%", running
// on to the right; what such an amount left in the gap goes once the
// amount fits again, so no leftover digits join another figure.
void printAmount(ProgramState& state, int row, int column, double amount, int colour) {
    const std::string text = formatMask(DisplayMasks::amountColumnValue, {amount});
    const TextLayer& layer = state.machine().text();
    for (int c = column + static_cast<int>(text.size()); c <= gapEnd(column); ++c)
        if (layer.cell(row, c).byte != ' ') state.toolkit.printAt(row, c, " ", text_colour::kWhite);
    state.toolkit.printAt(row, column, text, colour);
}

void copyMonth(const AmountTable& table, int month, ItemAmounts& column) {
    for (int i = 1; i <= kItemCount; ++i)
        column[static_cast<std::size_t>(i)] =
            table.amounts[static_cast<std::size_t>(i)][static_cast<std::size_t>(month)];
}

}  // namespace

void showAmountColumn(ProgramState& state) {
    // Prints items first..last, adding the active ones to the exact sum.
    const auto printItems = [&state](int first, int last, double sum) {
        for (int i = first; i <= last; ++i) {
            const double amount = state.home.amountColumn[static_cast<std::size_t>(i)];
            const bool active = isActiveItem(state.household.items, i);
            if (active) sum += amount;
            printAmount(state, itemRow(i), itemAmountColumn(i), amount, active ? 7 : 3);
        }
        return sum;
    };
    const double food = printItems(kFirstFoodItem, kLastFoodItem, 0);
    printAmount(state, 9, 20, food, 3);
    const double expenses = printItems(kLastFoodItem + 1, kLastExpenseItem, food);
    printAmount(state, 10, 48, expenses, 3);
    const double income = printItems(kFirstIncomeItem, kLastIncomeItem, 0);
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
    state.toolkit.drawText(x, 269, number, colour::kParentName);
}

void showBudgetColumn(ProgramState& state, int budgetMonth) {
    drawBudgetMonthNumber(state, budgetMonth);
    copyMonth(state.household.budgets, budgetMonth, state.home.amountColumn);
    showAmountColumn(state);
}

double computeBalanceValue(const ActualsTable& actuals, int month) {
    const auto m = static_cast<std::size_t>(month);
    double value = 0;
    for (int i = kFirstExpenseItem; i <= kLastExpenseItem; ++i)
        value -= actuals.amounts[static_cast<std::size_t>(i)][m];
    for (int i = kFirstIncomeItem; i <= kLastIncomeItem; ++i) value += actuals.amounts[static_cast<std::size_t>(i)][m];
    return value;
}

std::string balanceText(double value) {
    constexpr std::size_t width = 8;
    std::string text = sumText(value);
    // The blank sign position of a value that is not negative may go.
    if (text.size() > width && text.front() == ' ') text.erase(0, 1);
    // Cutting the text would show another figure: fewer significant digits
    // instead, the sign kept, down to exponent form with one digit.
    for (int digits = 6; text.size() > width && digits >= 1; --digits) text = numberText(value, digits);
    return rightField(text, width);
}

void showBalanceValue(ProgramState& state) {
    const double balance = computeBalanceValue(state.household.actuals, state.household.date.month);
    int x = 552;
    state.toolkit.drawText(x, 269, balanceText(balance), colour::kValue);
}

}  // namespace mabu
