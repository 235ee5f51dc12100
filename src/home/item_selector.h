#pragma once
// The cursor that picks one of the 28 items on the item panel.
#include <string_view>

#include "screen/toolkit.h"

namespace mabu {

// The selection after escape; 29 as in the old program.
enum ItemSelectorValue : int { kItemSelectorEscaped = 29 };

// Where the chosen item stands: the highlight's text column (1 or 29) and
// the text row above the item's row.
struct ItemPlace {
    int column = 1;
    int rowAbove = 2;
};

ItemPlace itemPlace(int item);

// Moves the highlight from selectedItem until return, escape (selectedItem
// becomes 29) or one of the two extra keys; the ending key stays in
// toolkit.lastKey. Right and left jump by 15 items, up and down wrap.
ItemPlace ItemSelector(ScreenToolkit& toolkit, int& selectedItem, std::string_view extraExitKey1,
                       std::string_view extraExitKey2);

}  // namespace mabu
