#pragma once
// The memo print: one line for each of the 31 days of the working month.
#include <string>
#include <string_view>

#include "home/program_state.h"
#include "store/records/tables.h"

namespace mabu {

// The whole job: the date line, the page head, days 1 to 31 whatever the
// month's length, each with its 70-byte memo, the closing rule, the form feed.
std::string memoPrintJob(const MonthMemos& memos, int month, std::string_view dateText);

// Print menu entry 3.
void printMemos(ProgramState& state);

}  // namespace mabu
