/*
 * Builds a bar's text from its table and handles a single key press on it; callers loop over
 * barKey.
 */
#include "app/menu_bar.h"

#include "base/encoding.h"
#include "platform/keys.h"

namespace mabu {

std::string menuBarText(std::span<const MenuRow> rows) {
    std::string text;
    for (const MenuRow& row : rows) text += sjis(row.label);
    return text;
}

std::string barKey(ProgramState& state, int& selection, BarLevel level, int count,
                   const std::function<void(const std::string&)>& onKey) {
    ScreenToolkit& tk = state.toolkit;
    // Kept because the selection may move before the mark is taken off again.
    const int shown = selection;
    tk.markBarItem(shown, level, BevelStyle::Sunken);
    tk.waitKey();
    // A copy, since onKey may read further keys into lastKey.
    const std::string key = tk.lastKey;
    if (key == keys::kRight)
        selection = selection >= count ? 1 : selection + 1;
    else if (key == keys::kLeft)
        selection = selection <= 1 ? count : selection - 1;
    if (onKey) onKey(key);
    tk.markBarItem(shown, level, BevelStyle::Flat);
    return key;
}

}  // namespace mabu
