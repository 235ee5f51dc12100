#pragma once
// The one way back to the home layout when a screen is left.
#include "home/program_state.h"
#include "platform/graphics_pages.h"

namespace mabu {

// The calendar panel's pixels, saved by a screen that draws over them.
PageImage saveCalendarImage(ProgramState& state);

// Gives the home layout back: the text viewport rows 1-19 again, text
// colour 7, message line and viewport cleared, the full work area and the
// tall panel's area cleared, the item panel with the column the menu shows
// (the working day's totals, or the month's actuals under the monthly-totals
// menu) and the balance, the calendar (its saved image put back, or
// drawn anew without one), the right-hand column's panels and the guidance
// backdrop. Events, menu bar and guidance lines are left to the caller.
void restoreHome(ProgramState& state, const PageImage& calendarImage);
void restoreHome(ProgramState& state);

}  // namespace mabu
