#pragma once
// The calendar panel's grid for the working month, kept between screens.
#include <array>
#include <string>

namespace mabu {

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

}  // namespace mabu
