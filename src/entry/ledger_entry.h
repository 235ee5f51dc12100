#pragma once
// Booking the day's spending and income, item after item, until escape.
#include "home/program_state.h"

namespace mabu {

// The new line's list top: the six lines before it stay in view.
int ledgerListTop(int lineCount);

void LedgerEntry(ProgramState& state);

}  // namespace mabu
