#pragma once
// The calendar panel at the top of the right-hand column: the working date
// as a heading with its weekday, the working month as a grid of days, and
// the day cursor the date change moves.
#include "screen/toolkit.h"
#include "store/working_date.h"

namespace mabu {

// mode 1 draws the whole panel, 2 the heading and grid, 3 the heading and
// removes the cursor at the new day cell, 4 draws the cursor at cell, 5
// removes it, 6 erases the panel; any other mode does nothing. Modes 1-3
// work out the calendar values for date and hand the day cell back in cell;
// modes 4 and 5 read cell and draw nothing for a cell outside 1-42.
void calendarPanel(ScreenToolkit& toolkit, int mode, int x0, int y0, const WorkingDate& date,
                   CalendarState& calendar, int& cell);

// The calendar values of a date without drawing anything: days, first
// weekday, the 42 cell texts, and the day cell (kept within 1-42 even for a
// day past the month's end).
void computeCalendar(const WorkingDate& date, CalendarState& calendar);

// The heading text in Shift-JIS, e.g. "93年  5月 17日 (月)".
std::string calendarHeading(const WorkingDate& date, int firstWeekday);

}  // namespace mabu
