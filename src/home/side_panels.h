#pragma once
// The small panels of the right-hand column under the calendar: the closed
// calculator, the clock and the remaining balance.
#include "home/program_state.h"

namespace mabu {

// The calculator panel's two forms; the numbers are the old program's modes.
enum class CalculatorMode : int { Closed = 0, Open = 1 };

// Closed draws the closed calculator panel showing the last display. Open
// opens it over the clock and balance, runs it until its close key (the hot
// key off meanwhile), then leaves it closed with the area below in colour 0.
void calculatorPanel(ProgramState& state, CalculatorMode mode, int x, int y);
// The closed calculator, the clock and the balance panels at their places;
// the state's balancePanelCover instead of the balance panel while set.
void drawRightColumnPanels(ProgramState& state);

void drawClockPanel(ProgramState& state);
// The timer's handler: redraws the time only when the minute has changed.
void clockTick(ProgramState& state);
void drawBalancePanel(ProgramState& state);

}  // namespace mabu
