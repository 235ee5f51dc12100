#pragma once
// The working month's ledger lines of one item at a time, fifteen to a
// page; items are chosen on the item panel until escape.
#include "home/program_state.h"

namespace mabu {

void ItemDetails(ProgramState& state);

}  // namespace mabu
