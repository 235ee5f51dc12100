/*
 * Alternates between choosing an item and paging through that item's ledger lines until the choice
 * is abandoned. A listing first gathers the numbers of the matching lines, then a scrolling list
 * asks a row formatter for the text at each position. The home screen is restored after each
 * listing, before the next choice.
 */
#include "views/item_details.h"

#include <vector>

#include "format/display_masks.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/item_selector.h"
#include "home/restore.h"
#include "home/scrolling_list.h"
#include "base/encoding.h"
#include "views/two_page_table.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr int kPageLines = 15;
constexpr int kLineWidth = 56;

// The item's lines page by page, a key after each. A full last page is
// followed by an empty one, so the end of the list is always seen.
void listItem(ProgramState& state, int item) {
    ScreenToolkit& tk = state.toolkit;
    const MonthLedger& ledger = state.household.ledger;
    state.machine().text().clearViewport();
    tk.clearWorkArea();
    showPagingGuidance(tk);
    tk.drawWorkPanel();
    drawTableRule(state.machine().graphics(), 59);
    int x = 190;
    tk.drawText(x, 38, state.household.items.rows[static_cast<std::size_t>(item)].name, colour::kLabel);

    std::vector<int> lines;
    for (int n = 1; n <= ledger.lineCount; ++n)
        if (ledger.lines[static_cast<std::size_t>(n)].item == item) lines.push_back(n);
    const auto rowText = [&](int entry) {
        // Two 1-based numberings meet here: entry is a position in the list, and the value stored
        // under entry - 1 is a ledger line number.
        const LedgerLine& line = ledger.lines[static_cast<std::size_t>(lines[static_cast<std::size_t>(entry - 1)])];
        std::string key = line.dateKey;
        // Padding comes before the cuts because substr(2, 2) throws on a key shorter than two
        // characters.
        key.resize(kDateKeyBytes, ' ');
        std::string row = formatMask(DisplayMasks::itemDetailLine, {key.substr(0, 2) + "/" + key.substr(2, 2),
                                                                  line.amount, line.note});
        if (row.size() < kLineWidth) row.resize(kLineWidth, ' ');
        return row;
    };
    const int count = static_cast<int>(lines.size());
    ScrollingList list{4, kPageLines, 1};
    // With 30 lines the tops are 1, 16 and 31, the last page empty; with no lines one empty page
    // still waits for a key.
    for (int page = 0; page <= count / kPageLines; ++page) {
        list.top = 1 + page * kPageLines;
        list.draw(tk, count, kLineWidth, rowText, text_colour::kCyan);
        tk.waitKey();
    }
}

}  // namespace

void ItemDetails(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    int selectedItem = 1;
    for (;;) {
        showItemChoiceGuidance(tk);
        const ItemChoice choice = ItemSelector(tk, selectedItem);
        if (!choice.item) return;
        selectedItem = *choice.item;
        listItem(state, selectedItem);
        restoreHome(state);
    }
}

}  // namespace mabu
