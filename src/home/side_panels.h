#pragma once
// The small panels of the right-hand column under the calendar: the closed
// calculator, the clock and the remaining balance.
#include "home/program_state.h"

namespace mabu {

// Mode 0 draws the closed calculator panel showing the last display; the
// open calculator (mode 1) is not part of this program yet.
void calculatorPanel(ProgramState& state, int mode, int x, int y);

void drawClockPanel(ProgramState& state);
// The timer's handler: redraws the time only when the minute has changed.
void clockTick(ProgramState& state);
void drawBalancePanel(ProgramState& state);

}  // namespace mabu
