#pragma once
// The working month's budget against its actuals, item by item, with each
// amount's share of its group and the difference, on two pages.
#include "home/program_state.h"

namespace mabu {

void showBudgetVsActual(ProgramState& state);

}  // namespace mabu
