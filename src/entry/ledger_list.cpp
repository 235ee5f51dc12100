/*
 * Lists ledger lines on the screen: a 16-row window from row 3, the text of one line, and the
 * drawing that asks for that text row by row.
 */
#include "entry/ledger_list.h"

#include <algorithm>

#include "format/display_masks.h"
#include "format/text_cuts.h"

namespace mabu {

ScrollingList ledgerListWindow(int listTop) { return ScrollingList{3, 16, listTop}; }

std::string ledgerListRow(const ProgramState& state, int lineNumber) {
    const LedgerLine& line = state.household.ledger.lines[static_cast<std::size_t>(lineNumber)];
    const std::string key = leftField(line.dateKey, 4);
    // A key of 0412 shows as 04/12.
    const std::string date = leftCut(key, 2) + "/" + rightCut(key, 2);
    // An item number outside 0 to kItemCount takes the name of row 0, so a bad number in a line
    // cannot index past the table.
    const int item = line.item >= 0 && line.item <= kItemCount ? line.item : 0;
    const std::string& name = state.household.items.rows[static_cast<std::size_t>(item)].name;
    return formatMask(DisplayMasks::correctionLine, {lineNumber, date, name, line.amount, line.note});
}

void LedgerList(ProgramState& state, int listTop) { LedgerList(state, listTop, state.household.ledger.lineCount); }

void LedgerList(ProgramState& state, int listTop, int shownCount) {
    // Entry asks for one line more than the ledger counts; the cap holds that to the last slot.
    ledgerListWindow(listTop).draw(state.toolkit, std::min(shownCount, kMaxLedgerLines), 79,
                                   [&state](int line) { return ledgerListRow(state, line); });
    state.toolkit.drainKeys();
}

}  // namespace mabu
