#pragma once
// Changing the working date: a cursor over the calendar's days, or year,
// month and day typed as numbers.
#include "home/program_state.h"

namespace mabu {

// Main-menu item 4. The cursor keys move the working day over the days of
// the month (the day totals follow); return keeps it, escape puts the date
// of the entry back. Home opens the direct entry of year, month and day.
void dateChange(ProgramState& state);

}  // namespace mabu
