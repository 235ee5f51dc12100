#include "app/program.h"

#include <memory>

#include "app/main_menu.h"
#include "app/program_state.h"
#include "app/start_up.h"

namespace mabu {

void runProgram(Machine& machine) {
    // The month's 300 lines make the state large: it lives on the heap.
    auto state = std::make_unique<ProgramState>(machine, ".");
    try {
        startUp(*state);
        mainLoop(*state);
    } catch (const QuitRequested&) {
        saveOnQuit(*state);
        throw;
    }
    shutDown(*state);
}

}  // namespace mabu
