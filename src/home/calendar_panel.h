#pragma once
// The calendar panel at the top of the right-hand column: the working date
// as a heading with its weekday, the working month as a grid of days, and
// the day cursor the date change moves.
#include "screen/toolkit.h"
#include "store/working_date.h"

namespace mabu {

// What calendarPanel draws; the numbers are the old program's modes.
enum class CalendarMode : int {
    Full = 1,         // frame, heading and grid
    Redraw = 2,       // heading and grid
    MoveHeading = 3,  // heading, and the cursor removed at the new day cell
    ShowCursor = 4,   // the cursor at cell
    HideCursor = 5,   // the cursor at cell removed
    Erase = 6,        // the whole panel
};

// Full, Redraw and MoveHeading work out the calendar values for date and
// hand the day cell back in cell; ShowCursor and HideCursor read cell and
// draw nothing for a cell outside 1-42. Any other value does nothing.
void calendarPanel(ScreenToolkit& toolkit, CalendarMode mode, int x0, int y0, const WorkingDate& date,
                   CalendarState& calendar, int& cell);

// The calendar values of a date without drawing anything: days, first
// weekday, the 42 cell texts, and the day cell (kept within 1-42 even for a
// day past the month's end).
void computeCalendar(const WorkingDate& date, CalendarState& calendar);

// The heading text in Shift-JIS, e.g. "93年  5月 17日 (月)".
std::string calendarHeading(const WorkingDate& date, int firstWeekday);

}  // namespace mabu
