#pragma once
// One line of free text per day of the working month, written on a list of
// the month's days.
#include <string>

#include "home/program_state.h"
#include "home/scrolling_list.h"

namespace mabu {

// The list's window: rows 3-18, day memoTop on row 3.
ScrollingList memoListWindow(int memoTop);

// One day as the list shows it: month, day and the memo's 70 bytes.
std::string memoListRow(const ProgramState& state, int day);

// Rows 3-18 in colour 7: row 3 + k shows day memoTop + k, days past the
// month's last blank; then the keyboard is emptied.
void MemoList(ProgramState& state, int memoTop);

// Edits the memo of memoDay in place on its list row; whatever key ends the
// editor, the edited text is kept, padded or cut to 70 bytes.
void editMemo(ProgramState& state, int memoDay, int memoTop);

// The screen: the memos read from the month's file on entry and written
// back whole on leaving; the clock and the calculator are off meanwhile.
void MemoEntry(ProgramState& state);

}  // namespace mabu
