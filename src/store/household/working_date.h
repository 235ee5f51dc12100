#pragma once
// The date the user is working on, and the calendar values kept for it.
#include <array>
#include <string>

namespace mabu {

// Two-digit year (0-99), month 1-12, day 1 to the month's days.
struct WorkingDate {
    int year = 93;
    int month = 5;
    int day = 17;
};

// Days of a month of a two-digit year: February has 29 when
// (year - 92) MOD 4 is 0, the remainder taking the dividend's sign.
int monthDays(int year, int month);

// What the calendar panel worked out for the working month. cells[1..42]
// are the grid, Sunday first, each " 1".."31" or two spaces; cells[0] is a
// spare so that a cell number indexes the array directly.
struct CalendarState {
    int daysInMonth = 0;
    int firstWeekday = 0;  // 0 = Sunday
    std::array<std::string, 43> cells{};
    int dayCell = 0;  // firstWeekday + day
};

// True when cell 1-42 holds a day number; false for any other number.
bool cellHoldsDay(const CalendarState& calendar, int cell);

// The ledger's date key of a day: month and day, two digits each.
std::string dateKeyOf(int month, int day);

}  // namespace mabu
