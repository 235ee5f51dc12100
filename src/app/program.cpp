#include "app/program.h"

#include <memory>

#include "app/start_up.h"
#include "home/program_state.h"
#include "store/files/household_lock.h"

namespace mabu {

void runProgram(Machine& machine) {
    // Held for the whole run, before anything is read or written.
    const HouseholdLock lock(".");
    // The month's 300 lines make the state large: it lives on the heap.
    auto state = std::make_unique<ProgramState>(machine, ".");
    runHousehold(*state);
}

}  // namespace mabu
