#pragma once
// The cursor that picks one of the 28 items on the item panel.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace mabu {

// Where the chosen item stands: the highlight's text column (1 or 29) and
// the text row above the item's row.
struct ItemPlace {
    int column = 1;
    int rowAbove = 2;
};

ItemPlace itemPlace(int item);

// How the selection ended: the item chosen (none after escape), the key
// that ended it, and the chosen item's place (after escape, the place of the
// item the highlight stood on).
struct ItemChoice {
    std::optional<int> item;
    std::string key;
    ItemPlace place;
};

// Moves the highlight from startItem until return, escape or one of the
// extra exit keys; the ending key also stays in toolkit.lastKey. Right and
// left jump by 15 items, up and down wrap.
ItemChoice ItemSelector(ScreenToolkit& toolkit, int startItem,
                        std::initializer_list<std::string_view> extraExitKeys = {});

}  // namespace mabu
