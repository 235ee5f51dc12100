#pragma once
// The name plate, the main menu bar and the main loop.
#include "home/program_state.h"

namespace mabu {

void showTitle(ProgramState& state);
void drawNamePlate(ProgramState& state);
void drawMainMenuBar(ProgramState& state);

// Moves selection (1..count) on the bar with cursor left/right, wrapping,
// until return; every other key is ignored.
void selectFromBar(ProgramState& state, int& selection, BarLevel level, int count);

// Runs the main menu until its last item is chosen.
void mainLoop(ProgramState& state);

}  // namespace mabu
