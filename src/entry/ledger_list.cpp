#include "entry/ledger_list.h"

#include "format/display_masks.h"
#include "format/text_cuts.h"

namespace mabu {

std::string ledgerListRow(const ProgramState& state, int lineNumber) {
    const LedgerLine& line = state.ledger.lines[static_cast<std::size_t>(lineNumber)];
    const std::string key = leftField(line.dateKey, 4);
    const std::string date = leftCut(key, 2) + "/" + rightCut(key, 2);
    const int item = line.item >= 0 && line.item <= ItemCount ? line.item : 0;
    const std::string& name = state.items.rows[static_cast<std::size_t>(item)].name;
    return formatMask(state.masks.correctionLine, {lineNumber, date, name, line.amount, line.note});
}

void LedgerList(ProgramState& state, int listTop) {
    ScreenToolkit& tk = state.toolkit;
    for (int k = 0; k < 16; ++k) {
        const int number = listTop + k;
        const bool shown = number >= 1 && number <= state.ledger.lineCount && number <= MaxLedgerLines;
        tk.printAt(3 + k, 1, shown ? ledgerListRow(state, number) : spaces(79), 7);
    }
    tk.drainKeys();
}

}  // namespace mabu
