#pragma once
// The program as both binaries run it, on whatever machine they built.
#include "platform/machine.h"

namespace mabu {

// Runs until the user ends the program. Throws FatalError for a file error,
// QuitRequested when the window is closed.
void runProgram(Machine& machine);

}  // namespace mabu
