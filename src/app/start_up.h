#pragma once
// Bringing the machine and the household data up, and the way out.
#include "home/program_state.h"

namespace mabu {

// Title while loading, the year area made silently when missing, the data
// loaded, the home screen built, the two events switched on.
void startUp(ProgramState& state);
// The farewell: the message, the working month saved.
void shutDown(ProgramState& state);
// The whole run on a household: start-up, the main menu, the farewell. A
// window closed or a process asked to end saves like the farewell, then
// QuitRequested goes on to the caller.
void runHousehold(ProgramState& state);

// The saving steps of the farewell alone, for a window closed or a process
// asked to end: the working month, and what the open screen would write on
// leaving (its quit saves).
void saveOnQuit(ProgramState& state);

}  // namespace mabu
