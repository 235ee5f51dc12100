#pragma once
// The 16-row listing of ledger lines shared by ledger entry and correction.
#include "home/program_state.h"

namespace mabu {

// Rows 3-18 in colour 7: row 3 + k shows line listTop + k, rows past the
// month's count blank; then the keyboard is emptied.
void LedgerList(ProgramState& state, int listTop);

// One line as the list shows it.
std::string ledgerListRow(const ProgramState& state, int lineNumber);

}  // namespace mabu
