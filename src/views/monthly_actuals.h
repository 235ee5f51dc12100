#pragma once
// The working year's actuals, one row per item and five months at a time,
// with the group subtotals and the balance, on two pages.
#include "home/program_state.h"

namespace mabu {

// The first of the five months shown when the screen opens: the working
// month stands in the last column, or among months 1-5.
int firstShownMonth(int workingMonth);

void MonthlyActuals(ProgramState& state);

}  // namespace mabu
