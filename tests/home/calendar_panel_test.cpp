/*
 * Checks the month calendar both as numbers in a CalendarState and as pixels on the panel.
 * computeCalendar fills the state with the weekday of the 1st, the month's length, the cell texts
 * and the cell of the chosen day; the drawing functions take the same state, and the caller keeps
 * it from one drawing to the next. Cells run from 1 to 42 in six rows of seven, Sunday first, and
 * weekdays from 0 for Sunday to 6 for Saturday. A day's cell is the weekday of the 1st plus the
 * day.
 */
#include "home/calendar_panel.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

constexpr int kX0 = 452;
constexpr int kY0 = 29;

// Pixels of the colour in the w x h box at (x, y).
int countColour(const test::TestMachine& m, int x, int y, int w, int h, int colour) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += m.pixel(i, j) == colour ? 1 : 0;
    return n;
}

// Corner of the two-character number of a cell on the panel at (kX0, kY0).
int cellX(int cell) { return kX0 + 14 + 24 * ((cell - 1) % 7); }
// Cells count from 1, so 1 is taken off first: cell 23 becomes 22, which is column 1 and row 3,
// giving x = 452 + 14 + 24 = 490 and y = 29 + 45 + 54 = 128.
int cellY(int cell) { return kY0 + 45 + 18 * ((cell - 1) / 7); }

struct Drawn {
    CalendarState calendar;
    // A copy taken when drawing; a later redraw updates calendar.dayCell but not this, so it has
    // to be copied again.
    int cell = -1;
};

Drawn draw(test::TestMachine& m, const WorkingDate& date, int x0 = kX0, int y0 = kY0) {
    Drawn d;
    drawCalendarPanel(m.toolkit, x0, y0, date, d.calendar);
    d.cell = d.calendar.dayCell;
    return d;
}

TEST(HomeCalendarDateModel, DaysOfEachMonth) {
    struct Case {
        int year, month, days;
    };
    // Years have two digits. 0 is 2000, itself a leap year, so from 1990 to 2089 each year
    // divisible by four has 29 days in February.
    const Case cases[] = {{92, 2, 29}, {93, 2, 28}, {94, 2, 28}, {95, 2, 28}, {96, 2, 29},
                          {0, 2, 29},  {4, 2, 29},  {1, 2, 28},  {93, 1, 31}, {93, 4, 30},
                          {93, 6, 30}, {93, 7, 31}, {93, 8, 31}, {93, 9, 30}, {93, 11, 30},
                          {93, 12, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(monthDays(c.year, c.month), c.days) << c.year << "/" << c.month;
}

TEST(HomeCalendarDateModel, May93StartsOnSaturday) {
    CalendarState cal;
    computeCalendar({93, 5, 17}, cal);
    EXPECT_EQ(cal.firstWeekday, 6);
    EXPECT_EQ(cal.daysInMonth, 31);
    // 6 + 17 = 23, and (23 - 1) % 7 = 1 makes the 17th a Monday.
    EXPECT_EQ(cal.dayCell, 23);
    const std::string heading = calendarHeading({93, 5, 17}, cal.firstWeekday);
    EXPECT_EQ(heading, sjis("93年  5月 17日 (月)"));
    EXPECT_EQ(heading.size(), 19u) << "every double-byte character is two columns";
    // The weekday comes from the number passed in, not from the date: with the 1st on 2, a
    // Tuesday, the 3rd is a Thursday.
    EXPECT_EQ(calendarHeading({5, 12, 3}, 2), sjis(" 5年 12月  3日 (木)"));
}

TEST(HomeCalendarDateModel, CellsOfASixRowMonth) {
    CalendarState cal;
    computeCalendar({93, 5, 1}, cal);
    EXPECT_EQ(cal.cells[6], "  ");
    EXPECT_EQ(cal.cells[7], " 1");
    EXPECT_EQ(cal.cells[16], "10");
    EXPECT_EQ(cal.cells[36], "30");
    EXPECT_EQ(cal.cells[37], "31");
    for (int c = 38; c <= 42; ++c) EXPECT_EQ(cal.cells[static_cast<std::size_t>(c)], "  ") << c;
    EXPECT_FALSE(cellHoldsDay(cal, 6));
    EXPECT_TRUE(cellHoldsDay(cal, 7));
    EXPECT_TRUE(cellHoldsDay(cal, 37));
    EXPECT_FALSE(cellHoldsDay(cal, 38));
    // A cell number outside 1 to 42 must give false, so a caller can ask without checking the
    // range first.
    for (int c : {-1, 0, 43, 1000}) EXPECT_FALSE(cellHoldsDay(cal, c)) << c;

    // October 94: 31 days from a Saturday as well; a 30-day month needs the
    // sixth row only when it starts on Saturday (September 90).
    computeCalendar({94, 10, 1}, cal);
    EXPECT_EQ(cal.cells[37], "31");
    computeCalendar({90, 9, 1}, cal);
    EXPECT_EQ(cal.firstWeekday, 6);
    EXPECT_EQ(cal.cells[36], "30");
    // The state was last filled for October, with 31 in this cell; now 6 + 30 = 36 is the last
    // cell with a day.
    EXPECT_FALSE(cellHoldsDay(cal, 37));
}

TEST(HomeCalendarDateModel, WeekdaysOfKnownDates) {
    struct Case {
        WorkingDate date;
        int firstWeekday;
        int dayCell;
        const char* weekday;
    };
    const Case cases[] = {
        {{90, 1, 1}, 1, 2, "月"},     // 1 January 1990, a Monday
        {{92, 2, 29}, 6, 35, "土"},   // leap day 1992
        {{93, 3, 1}, 1, 2, "月"},     // after a 28-day February
        {{0, 1, 1}, 6, 7, "土"},      // 2000
        {{26, 12, 20}, 2, 22, "日"},  // 2026
        {{89, 12, 31}, 4, 35, "土"},  // 2089
        {{99, 12, 31}, 3, 34, "金"},
    };
    for (const auto& c : cases) {
        CalendarState cal;
        computeCalendar(c.date, cal);
        EXPECT_EQ(cal.firstWeekday, c.firstWeekday) << c.date.year << "/" << c.date.month;
        EXPECT_EQ(cal.dayCell, c.dayCell) << c.date.year << "/" << c.date.month;
        const std::string heading = calendarHeading(c.date, cal.firstWeekday);
        // The heading ends in a two-byte weekday and a one-byte bracket, hence three bytes from
        // the end.
        EXPECT_EQ(heading.substr(heading.size() - 3, 2), sjis(c.weekday)) << c.date.year;
    }
}

TEST(HomeCalendarDateModel, EveryMonthOf1990To2089MatchesTheRealCalendar) {
    using namespace std::chrono;
    for (int year = 0; year <= 99; ++year) {
        // Two-digit years from 90 on are 19xx, the rest 20xx.
        const int full = year < 90 ? 2000 + year : 1900 + year;
        for (int month = 1; month <= 12; ++month) {
            const year_month_day first{std::chrono::year{full}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{1}};
            const auto last = year_month_day_last{first.year(), month_day_last{first.month()}};
            CalendarState cal;
            computeCalendar({year, month, 1}, cal);
            // c_encoding also counts from 0 for Sunday to 6 for Saturday, so the values compare
            // directly.
            ASSERT_EQ(cal.firstWeekday, static_cast<int>(weekday{sys_days{first}}.c_encoding()))
                << full << "/" << month;
            ASSERT_EQ(cal.daysInMonth, static_cast<int>(static_cast<unsigned>(last.day())))
                << full << "/" << month;
        }
    }
}

TEST(HomeCalendarDateModel, DayPastTheMonthStaysInTheGrid) {
    CalendarState cal;
    computeCalendar({93, 5, 99}, cal);
    // 6 + 99 = 105 would lie far past the grid; the cell is held at 42.
    EXPECT_EQ(cal.dayCell, 42);
    computeCalendar({93, 5, 0}, cal);
    EXPECT_GE(cal.dayCell, 1);
}

TEST(HomeCalendarDateModel, DateKeyIsMonthThenDay) {
    EXPECT_EQ(dateKeyOf(3, 5), "0305");
    EXPECT_EQ(dateKeyOf(12, 31), "1231");
}

TEST(HomeCalendarPanelDraw, WholePanelInItsColours) {
    test::TestMachine m;
    const Drawn d = draw(m, {93, 5, 17});
    EXPECT_EQ(d.cell, 23);
    EXPECT_EQ(d.calendar.dayCell, 23);
    EXPECT_EQ(d.calendar.firstWeekday, 6);

    EXPECT_EQ(m.pixel(kX0, kY0), 11) << "raised bevel";
    EXPECT_EQ(m.pixel(kX0 + 187, kY0 + 158), 9);
    EXPECT_EQ(m.pixel(kX0 + 5, kY0 + 150), 10);
    // The rule is two lines, 9 over 11, from offset 6 to 181; the face colour at 5 and 182 fixes
    // its ends.
    EXPECT_EQ(m.pixel(kX0 + 6, kY0 + 23), 9) << "engraved rule";
    EXPECT_EQ(m.pixel(kX0 + 181, kY0 + 24), 11);
    EXPECT_EQ(m.pixel(kX0 + 5, kY0 + 23), 10);
    EXPECT_EQ(m.pixel(kX0 + 182, kY0 + 24), 10);

    // Weekday names: Sunday 12, weekdays 8, Saturday 6, on the face.
    EXPECT_GT(countColour(m, kX0 + 14, kY0 + 27, 16, 16, 12), 0);
    for (int c = 1; c <= 5; ++c)
        EXPECT_GT(countColour(m, kX0 + 14 + 24 * c, kY0 + 27, 16, 16, 8), 0) << c;
    EXPECT_GT(countColour(m, kX0 + 158, kY0 + 27, 16, 16, 6), 0);
    EXPECT_EQ(countColour(m, kX0 + 14, kY0 + 27, 168, 16, 0), 0) << "background read from the face";

    // Heading in 15, 19 columns from x0+20.
    EXPECT_GT(countColour(m, kX0 + 20, kY0 + 5, 8, 16, 15), 0);
    EXPECT_GT(countColour(m, kX0 + 20 + 17 * 8, kY0 + 5, 16, 16, 15), 0);
    EXPECT_EQ(countColour(m, kX0 + 20 + 19 * 8, kY0 + 5, 8, 16, 15), 0);

    // Day 1 is a Saturday, 2 a Sunday, 3 a Monday; day 31 in cell 37.
    EXPECT_GT(countColour(m, cellX(7), cellY(7), 16, 16, 6), 0);
    EXPECT_GT(countColour(m, cellX(8), cellY(8), 16, 16, 12), 0);
    EXPECT_GT(countColour(m, cellX(9), cellY(9), 16, 16, 8), 0);
    EXPECT_GT(countColour(m, cellX(37), cellY(37), 16, 16, 8), 0);
    // Cells 6 and 38 are a Friday and a Tuesday, where a number would be drawn in 8, so no pixel
    // of 8 means an empty cell.
    EXPECT_EQ(countColour(m, cellX(6), cellY(6), 16, 16, 8), 0) << "blank before day 1";
    EXPECT_EQ(countColour(m, cellX(38), cellY(38), 16, 16, 8), 0);
}

TEST(HomeCalendarPanelDraw, MonthChangeLeavesNoStrayDays) {
    test::TestMachine m;
    // One calendar state across the calls, as the program keeps it.
    Drawn d = draw(m, {93, 5, 31});
    ASSERT_GT(countColour(m, cellX(37), cellY(37), 16, 16, 8), 0) << "31 May in cell 37";
    redrawCalendarPanel(m.toolkit, kX0, kY0, {93, 6, 30}, d.calendar);
    d.cell = d.calendar.dayCell;
    EXPECT_EQ(d.calendar.daysInMonth, 30);
    EXPECT_EQ(d.calendar.firstWeekday, 2);
    EXPECT_EQ(d.cell, 32);
    EXPECT_FALSE(cellHoldsDay(d.calendar, 37));
    EXPECT_EQ(countColour(m, cellX(37), cellY(37), 16, 16, 8), 0) << "no stray 31";

    // Comparing the whole page with a panel drawn on a new machine finds leftovers anywhere, not
    // just in cell 37.
    test::TestMachine fresh;
    draw(fresh, {93, 6, 30});
    EXPECT_TRUE(m.display.graphics.page(0) == fresh.display.graphics.page(0))
        << "a redrawn month looks like a freshly drawn one";
}

TEST(HomeCalendarPanelDraw, CursorDrawnAndRemoved) {
    test::TestMachine m;
    Drawn d = draw(m, {93, 5, 17});
    // The frame is 20 by 18 pixels and starts 2 left of and 1 above the number's corner.
    const int x = kX0 + 12 + 24, y = kY0 + 44 + 18 * 3;  // cell 23: Monday, row 3
    showCalendarCursor(m.toolkit, kX0, kY0, d.cell);
    EXPECT_EQ(m.pixel(x, y), 6);
    EXPECT_EQ(m.pixel(x + 19, y + 17), 6);
    EXPECT_EQ(m.pixel(x + 10, y + 17), 6);
    EXPECT_EQ(m.pixel(x + 19, y + 9), 6);
    EXPECT_EQ(m.pixel(x + 20, y), 10);
    EXPECT_EQ(m.pixel(x, y + 18), 10);
    EXPECT_EQ(m.pixel(x + 1, y + 1), 10) << "an outline only";

    hideCalendarCursor(m.toolkit, kX0, kY0, d.cell);
    // Cell 23 is a Monday with its number in 8, so colour 6 here can only be the frame; in a
    // Saturday cell the number itself is drawn in 6.
    EXPECT_EQ(countColour(m, x, y, 20, 18, 6), 0);
    EXPECT_EQ(m.pixel(x, y), 10);

    // Moving the heading works out the new day's cell and clears a cursor
    // left there.
    showCalendarCursor(m.toolkit, kX0, kY0, 25);
    ASSERT_EQ(m.pixel(x + 48, y), 6);
    // The 19th falls in cell 6 + 19 = 25, two columns of 24 pixels right of cell 23, hence x + 48.
    moveCalendarHeading(m.toolkit, kX0, kY0, {93, 5, 19}, d.calendar);
    EXPECT_EQ(d.calendar.dayCell, 25);
    EXPECT_EQ(countColour(m, x + 48, y, 20, 18, 6), 0);
}

TEST(HomeCalendarPanelDraw, CursorOutsideTheGridDrawsNothing) {
    test::TestMachine m;
    draw(m, {93, 5, 17});
    const Page before = m.display.graphics.page(0);
    for (int cell : {0, -3, 43, 99}) {
        showCalendarCursor(m.toolkit, kX0, kY0, cell);
        EXPECT_TRUE(m.display.graphics.page(0) == before) << cell;
    }
}

TEST(HomeCalendarPanelDraw, EraseFillsThePanelWithZero) {
    test::TestMachine m;
    // A ground of 5 tells erased pixels from untouched ones. The panel spans 100 to 288 across and
    // 100 to 258 down, so 289, 259 and 99 are the first positions outside.
    m.display.graphics.clearActive(5);
    draw(m, {93, 5, 17}, 100, 100);
    eraseCalendarPanel(m.toolkit, 100, 100);
    EXPECT_EQ(countColour(m, 100, 100, 189, 159, 0), 189 * 159);
    EXPECT_EQ(m.pixel(289, 150), 5);
    EXPECT_EQ(m.pixel(150, 259), 5);
    EXPECT_EQ(m.pixel(99, 100), 5);
}

}  // namespace
}  // namespace mabu
