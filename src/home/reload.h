#pragma once
// Everything that follows a change of the working month or year.
#include "home/program_state.h"

namespace mabu {

// After the working month changed within the year: "変更処理中" in the
// guidance box, the month's ledger and memos loaded, its actuals and the
// day totals recomputed, the calendar redrawn, a beep.
void reloadMonth(ProgramState& state);

// After the working year or month changed by a date entry: the year's
// budgets and actuals, then reloadMonth, then the day totals shown.
void reloadYear(ProgramState& state);

}  // namespace mabu
