/*
 * Turns a working date into a month grid of 42 numbered cells and paints it as a panel.
 * computeCalendar fills the caller's CalendarState, and the heading and the grid are drawn from
 * that state, so drawCalendarPanel, redrawCalendarPanel and moveCalendarHeading each recompute it
 * before they draw. The frame is painted by drawCalendarPanel alone; the other two work on top of
 * it. The day cursor is separate from the grid and is taken away by drawing its box again in the
 * panel's face colour.
 */
#include "home/calendar_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "format/text_cuts.h"
#include "base/encoding.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr int kCells = 42;
constexpr int kSundayColour = 12;
constexpr int kWeekdayColour = 8;
constexpr int kSaturdayColour = 6;
constexpr int kHeadingColour = 15;
constexpr int kCursorColour = 6;
// Has to match the panel's face, since hiding the cursor repaints its box in this colour.
constexpr int kFaceColour = 10;

// Index 0 is Sunday, the numbering that firstWeekday and the grid columns share.
constexpr std::array<std::string_view, 7> kWeekdayNames{"日", "月", "火", "水", "木", "金", "土"};

// A remainder in 0..6 whatever the sign, so no weekday can index outside.
int weekdayOf(int n) { return ((n % 7) + 7) % 7; }

// The last two characters of the old decimal form: " 5", "93", "-5".
std::string twoCharacters(int n) {
    // The sign place fills in for a missing tens digit: 5 becomes " 5" and stays whole, while 93
    // becomes " 93" and is cut to "93".
    const std::string text = (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -static_cast<long>(n) : n);
    return rightCut(text, 2);
}

void drawCursorBox(ScreenToolkit& toolkit, int x0, int y0, int cell, int colour) {
    // Only cells of the grid have a place on the panel.
    if (cell < 1 || cell > kCells) return;
    // Cells count from 1, so 1 comes off before the split into column and row. Cell 23 gives
    // column 1, row 3, and a box at x0 + 36, y0 + 98.
    const int column = (cell - 1) % 7;
    const int row = (cell - 1) / 7;
    const int x = x0 + 12 + 24 * column;
    const int y = y0 + 44 + 18 * row;
    toolkit.machine.graphics().box(x, y, x + 19, y + 17, static_cast<std::uint8_t>(colour));
}

void drawFrame(ScreenToolkit& toolkit, int x0, int y0) {
    // The region supplies only the size; the place comes from x0 and y0.
    const region::Rect& r = region::kCalendarPanel;
    toolkit.drawBevelBox(x0, y0, x0 + (r.x2 - r.x1), y0 + (r.y2 - r.y1), BevelStyle::RaisedPanel);
    GraphicsPages& g = toolkit.machine.graphics();
    g.line(x0 + 6, y0 + 23, x0 + 181, y0 + 23, colour::kDarkEdge);
    g.line(x0 + 6, y0 + 24, x0 + 181, y0 + 24, colour::kLightEdge);
    for (int column = 0; column < 7; ++column) {
        const int colour = column == 0 ? kSundayColour : column == 6 ? kSaturdayColour : kWeekdayColour;
        int x = x0 + 14 + 24 * column;
        toolkit.drawText(x, y0 + 27, sjis(kWeekdayNames[static_cast<std::size_t>(column)]), colour);
    }
}

void drawHeading(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                 const CalendarState& calendar) {
    int x = x0 + 20;
    toolkit.drawText(x, y0 + 5, calendarHeading(date, calendar.firstWeekday), kHeadingColour);
}

void drawGrid(ScreenToolkit& toolkit, int x0, int y0, const CalendarState& calendar) {
    const auto cell = [&](int c) -> const std::string& {
        return calendar.cells[static_cast<std::size_t>(c)];
    };
    for (int r = 0; r < 6; ++r) {
        const int y = y0 + 45 + 18 * r;
        int x = x0 + 14;
        toolkit.drawText(x, y, cell(7 * r + 1), kSundayColour);
        // Monday to Friday go out as one string. Two characters and a space for each day have to
        // span the 24-pixel column step, which is why blank cells hold two spaces: an empty one
        // would pull the later days left.
        std::string weekdays = cell(7 * r + 2);
        for (int c = 7 * r + 3; c <= 7 * r + 6; ++c) weekdays += " " + cell(c);
        x = x0 + 38;
        toolkit.drawText(x, y, weekdays, kWeekdayColour);
        x = x0 + 158;
        toolkit.drawText(x, y, cell(7 * r + 7), kSaturdayColour);
    }
}

}  // namespace

bool cellHoldsDay(const CalendarState& calendar, int cell) {
    // Cell 0, the spare, is refused here too. A state not yet computed has empty texts and so
    // holds no day in any cell.
    if (cell < 1 || cell > 42) return false;
    const std::string& text = calendar.cells[static_cast<std::size_t>(cell)];
    return text.find_first_not_of(' ') != std::string::npos;
}

void computeCalendar(const WorkingDate& date, CalendarState& calendar) {
    // The rule counts from 1 January 1990; years 0-89 are 2000-2089.
    const int year = date.year < 90 ? date.year + 100 : date.year;
    // Weekday steps from 1 January 1990 (a Monday): one a year, two a leap year.
    const int base = weekdayOf(static_cast<int>(std::floor((year - 90) * 1.25 + 0.25)));

    int total = 0;
    for (int m = 1; m < date.month; ++m) total += monthDays(date.year, m);
    calendar.daysInMonth = monthDays(date.year, date.month);
    // total and base count weekdays on from a Monday, and the added 1 turns that into 0 = Sunday.
    // For May 1993 base is 4 and total 120, so 125 % 7 gives 6, a Saturday.
    calendar.firstWeekday = weekdayOf(total + base + 1);

    // Every cell is blanked first, or the days of the month computed before would remain around
    // the new ones. The last day lands at most in cell 6 + 31 = 37, inside the grid.
    calendar.cells.fill("  ");
    calendar.cells[0] = "";
    for (int d = 1; d <= calendar.daysInMonth; ++d)
        calendar.cells[static_cast<std::size_t>(calendar.firstWeekday + d)] = twoCharacters(d);

    // A day past the month's end must still name a cell of the grid.
    calendar.dayCell = std::clamp(calendar.firstWeekday + date.day, 1, kCells);
}

// Needs the firstWeekday of the same month as date. With 6 for May 1993, day 17 gives (17 + 6 - 1)
// % 7 = 1, Monday.
std::string calendarHeading(const WorkingDate& date, int firstWeekday) {
    const auto name = kWeekdayNames[static_cast<std::size_t>(weekdayOf(date.day + firstWeekday - 1))];
    return twoCharacters(date.year) + sjis("年 ") + twoCharacters(date.month) + sjis("月 ") +
           twoCharacters(date.day) + sjis("日") + " (" + sjis(name) + ")";
}

void drawCalendarPanel(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                       CalendarState& calendar) {
    drawFrame(toolkit, x0, y0);
    redrawCalendarPanel(toolkit, x0, y0, date, calendar);
}

void redrawCalendarPanel(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                         CalendarState& calendar) {
    computeCalendar(date, calendar);
    drawHeading(toolkit, x0, y0, date, calendar);
    drawGrid(toolkit, x0, y0, calendar);
}

void moveCalendarHeading(ScreenToolkit& toolkit, int x0, int y0, const WorkingDate& date,
                         CalendarState& calendar) {
    // Comes first because it moves dayCell to the new day, the cell whose cursor is removed below.
    computeCalendar(date, calendar);
    drawHeading(toolkit, x0, y0, date, calendar);
    hideCalendarCursor(toolkit, x0, y0, calendar.dayCell);
}

void showCalendarCursor(ScreenToolkit& toolkit, int x0, int y0, int cell) {
    drawCursorBox(toolkit, x0, y0, cell, kCursorColour);
}

void hideCalendarCursor(ScreenToolkit& toolkit, int x0, int y0, int cell) {
    drawCursorBox(toolkit, x0, y0, cell, kFaceColour);
}

void eraseCalendarPanel(ScreenToolkit& toolkit, int x0, int y0) {
    toolkit.machine.graphics().fillBox(x0, y0, x0 + 188, y0 + 158, colour::kBackground);
}

}  // namespace mabu
