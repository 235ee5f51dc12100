/*
 * Keeps a window of rows over a numbered list and marks one row with a bar. The bar remembers
 * where it was drawn, so that it can be removed without the caller's help.
 */
#include "home/scrolling_list.h"

#include <algorithm>

namespace mabu {
namespace {

constexpr int kBarColour = 9;
constexpr int kFaceColour = 10;

void fillRow(GraphicsPages& g, int textRow, int x1, int x2, int colour) {
    g.fillBox(x1, 20 * (textRow - 1) + 1, x2, 20 * (textRow - 1) + 19, colour);
}

}  // namespace

bool ScrollingList::keepInView(int entry) {
    const int before = top;
    if (entry < top) top = entry;
    // With 16 rows and top 1, entry 17 moves top to 2 and becomes the last row shown.
    if (entry > lastShown()) top = entry - rows + 1;
    return top != before;
}

void ScrollingList::draw(ScreenToolkit& toolkit, int count, int width,
                         const std::function<std::string(int)>& rowText, int colour) const {
    for (int k = 0; k < rows; ++k) {
        const int entry = top + k;
        // rowText is called only for entries from 1 to count, so it needs no range check of its
        // own.
        const bool shown = entry >= 1 && entry <= count;
        toolkit.printAt(firstRow + k, 1, shown ? rowText(entry) : std::string(static_cast<std::size_t>(width), ' '),
                        colour);
    }
}

void ListBar::show(GraphicsPages& graphics, int textRow, int x1, int x2) {
    hide(graphics);
    fillRow(graphics, textRow, x1, x2, kBarColour);
    row_ = textRow;
    x1_ = x1;
    x2_ = x2;
}

void ListBar::hide(GraphicsPages& graphics) {
    if (row_ != 0) fillRow(graphics, row_, x1_, x2_, kFaceColour);
    // Row 0 means no bar, so hiding twice paints nothing the second time.
    row_ = 0;
}

}  // namespace mabu
