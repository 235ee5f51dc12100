#pragma once
// The 16-row listing of ledger lines shared by ledger entry and correction.
#include "home/program_state.h"
#include "home/scrolling_list.h"

namespace mabu {

// The list's window: rows 3-18, line listTop on row 3.
ScrollingList ledgerListWindow(int listTop);

// Rows 3-18 in colour 7: row 3 + k shows line listTop + k, rows past
// shownCount (the month's count unless given) blank; then the keyboard is
// emptied.
void LedgerList(ProgramState& state, int listTop);
void LedgerList(ProgramState& state, int listTop, int shownCount);

// One line as the list shows it.
std::string ledgerListRow(const ProgramState& state, int lineNumber);

}  // namespace mabu
