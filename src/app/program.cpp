#include "app/program.h"

#include "app/demo_screen.h"
#include "screen/toolkit.h"

namespace mabu {

void runProgram(Machine& machine) {
    ScreenToolkit toolkit(machine);
    runDemoScreen(toolkit);
}

}  // namespace mabu
