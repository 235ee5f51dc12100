#pragma once
// The column of amounts beside the item panel's labels, its group sums,
// and the remaining-balance value.
#include "home/program_state.h"

namespace mabu {

// Fill the column from a source, print it, and (but for budgets) the
// balance value.
void showDayTotalsColumn(ProgramState& state);
// The working day's totals worked out afresh from the ledger, then shown.
void showWorkingDayTotals(ProgramState& state);
// The same totals worked out, and the column the menu shows drawn.
void showMenuColumn(ProgramState& state);
void showActualsColumn(ProgramState& state);
// Also writes the budget month's number into budget setting's title.
void showBudgetColumn(ProgramState& state, int budgetMonth);
// Just that number, left-aligned in the title's two-column blank.
void drawBudgetMonthNumber(ProgramState& state, int budgetMonth);

// Prints the column with the food subtotal, expense and income totals and
// their balance; inactive items in colour 3 and out of the sums. An amount
// too wide for its seven-column cell is shown in full behind "%", running
// on to the right.
void showAmountColumn(ProgramState& state);

// The working month's income minus expenses over every item, active or
// not, drawn right-aligned in eight columns in the balance panel.
void showBalanceValue(ProgramState& state);
double computeBalanceValue(const ActualsTable& actuals, int month);
// The value's exact decimal text right-aligned in eight columns; one too
// wide for them keeps its sign and as many significant digits as fit, in
// exponent form ("-1.3E+08" for -133456789).
std::string balanceText(double value);

}  // namespace mabu
