#pragma once
// The title, the name plate, the main menu bar and the main loop.
#include "home/program_state.h"

namespace mabu {

void showTitle(ProgramState& state);
void drawNamePlate(ProgramState& state);
void drawMainMenuBar(ProgramState& state);

// Runs the main menu until its last item is chosen.
void mainLoop(ProgramState& state);

}  // namespace mabu
