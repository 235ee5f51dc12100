#pragma once
// The three sub-menus of the menu bar, their month stepping, and the
// reload of everything that depends on the working month.
#include <string_view>

#include "home/program_state.h"

namespace mabu {

void inputMenu(ProgramState& state);
void monthlyTotalsMenu(ProgramState& state);
void printMenu(ProgramState& state);

void drawSubMenuBar(ProgramState& state, std::string_view parentName, std::string_view items);

// After the working month changed: its ledger and memos loaded, its actuals
// and the day totals recomputed, the calendar redrawn, a beep.
void reloadMonth(ProgramState& state);

}  // namespace mabu
