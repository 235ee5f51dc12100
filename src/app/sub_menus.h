#pragma once
// The three sub-menus of the menu bar and their month stepping.
#include <string_view>

#include "home/program_state.h"

namespace mabu {

void inputMenu(ProgramState& state);
void monthlyTotalsMenu(ProgramState& state);
void printMenu(ProgramState& state);

void drawSubMenuBar(ProgramState& state, std::string_view parentName, std::string_view items);

}  // namespace mabu
