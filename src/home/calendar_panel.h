#pragma once
// The calendar panel at the top of the right-hand column: the working date
// as a heading with its weekday, the working month as a grid of days, and
// the day cursor the date change moves.
#include "home/calendar_state.h"
#include "screen/toolkit.h"
#include "store/household/working_date.h"

namespace mabu {

// The panel's drawings, each at the panel origin (x0, y0).

// Frame, heading and grid: works out the calendar values of date, the day
// cell among them.
void drawCalendarPanel(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                       CalendarState& calendar);

// Heading and grid over the frame already drawn, for another month.
void redrawCalendarPanel(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                         CalendarState& calendar);

// The heading for another day of the month drawn, and a cursor left at the
// new day cell removed.
void moveCalendarHeading(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                         CalendarState& calendar);

// The day cursor drawn at or removed from cell; a cell outside 1-42 draws
// nothing.
void showCalendarCursor(ScreenToolkit& toolkit, int x0, int y0, int cell);
void hideCalendarCursor(ScreenToolkit& toolkit, int x0, int y0, int cell);

// The whole panel filled with colour 0.
void eraseCalendarPanel(ScreenToolkit& toolkit, int x0, int y0);

// The calendar values of a date without drawing anything: days, first
// weekday, the 42 cell texts, and the day cell (kept within 1-42 even for a
// day past the month's end).
void computeCalendar(const WorkingDate& date, CalendarState& calendar);

// The heading text in Shift-JIS, e.g. "93年  5月 17日 (月)".
std::string calendarHeading(const WorkingDate& date, int firstWeekday);

}  // namespace mabu
