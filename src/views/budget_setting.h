#pragma once
// Setting the monthly budget of each item, for any month of the working
// year; the year's budgets are written when the screen is left.
#include "home/program_state.h"

namespace mabu {

void BudgetSetting(ProgramState& state);

}  // namespace mabu
