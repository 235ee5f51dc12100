/*
 * Runs the item cursor as a loop: highlight the item, wait for a key, move, remove the highlight,
 * then return or go round again. No highlight is left on the panel when it returns.
 */
#include "home/item_selector.h"

#include <algorithm>

#include "home/item_panel.h"
#include "platform/keys.h"
#include "store/records/tables.h"

namespace mabu {
namespace {

void drawHighlight(ScreenToolkit& tk, const ItemPlace& place, int colour) {
    const int c = place.column;
    // Starts and ends a pixel inside the 20-pixel text row, which spares the divider lines: item 1
    // gives y 41 to 58.
    tk.machine.graphics().fillBox(8 * c - 3, 20 * place.rowAbove + 1, 8 * c + 213, 20 * place.rowAbove + 18,
                                  static_cast<std::uint8_t>(colour));
}

}  // namespace

ItemPlace itemPlace(int item) { return {item <= 15 ? 1 : 29, itemRow(item) - 1}; }

ItemChoice ItemSelector(ScreenToolkit& tk, int startItem,
                        std::initializer_list<std::string_view> extraExitKeys) {
    int selectedItem = startItem;
    for (;;) {
        const ItemPlace place = itemPlace(selectedItem);
        drawHighlight(tk, place, 9);
        tk.waitKey();
        const std::string& key = tk.lastKey;
        if (key == keys::kRight) {
            // Item 13 reaches 28, the last; 14 and 15 have no partner and stay.
            if (selectedItem < 14) selectedItem += 15;
        } else if (key == keys::kLeft) {
            if (selectedItem > 15) selectedItem -= 15;
        } else if (key == keys::kUp) {
            selectedItem = selectedItem <= 1 ? kItemCount : selectedItem - 1;
        } else if (key == keys::kDown) {
            selectedItem = selectedItem >= kItemCount ? 1 : selectedItem + 1;
        }
        // Uses the place taken before the move, where the highlight still stands.
        drawHighlight(tk, place, 10);
        if (key == keys::kEscape) return {std::nullopt, key, place};
        const bool extraExit = std::find(extraExitKeys.begin(), extraExitKeys.end(), key) != extraExitKeys.end();
        // The move comes before this test, so an arrow given as an extra exit key returns the item
        // moved to.
        if (key == keys::kReturn || extraExit) return {selectedItem, key, itemPlace(selectedItem)};
    }
}

}  // namespace mabu
