/*
 * Lays out the 28 items in two halves of the work panel and draws its frame and labels. The row
 * and column functions are the single source of the layout, and the divider lines and group labels
 * are placed by fixed numbers to fit the rows those functions leave free.
 */
#include "home/item_panel.h"

#include <cstdio>

#include "format/text_cuts.h"
#include "base/encoding.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// From the name's first column to the amount cell.
constexpr std::size_t kNameColumns = 13;

void engravedRule(GraphicsPages& g, int x1, int x2, int y) {
    g.line(x1, y, x2, y, colour::kDarkEdge);
    g.line(x1, y + 1, x2, y + 1, colour::kLightEdge);
}

}  // namespace

// Expects 1 to 28 and checks nothing. The jumps leave row 9 free on the left, and rows 10, 17 and
// 18 on the right, for the group labels: item 6 stands on row 8, item 7 on row 10.
int itemRow(int item) {
    if (item <= 6) return item + 2;
    if (item <= 15) return item + 3;
    if (item <= 22) return item - 13;
    return item - 12;
}

int itemLabelColumn(int item) { return item <= 15 ? 3 : 31; }
int itemAmountColumn(int item) { return item <= 15 ? 20 : 48; }

void drawItemPanelFrame(ScreenToolkit& toolkit) {
    toolkit.drawWorkPanel();
    GraphicsPages& g = toolkit.machine.graphics();
    g.line(224, 39, 224, 360, colour::kDarkEdge);
    g.line(225, 38, 225, 361, colour::kPanelFace);
    g.line(226, 39, 226, 360, colour::kLightEdge);
    // Text rows are 20 pixels high, so the lines at 159 and 179 enclose row 9, the subtotal
    // between items 6 and 7.
    engravedRule(g, 6, 220, 159);
    engravedRule(g, 6, 220, 179);
    engravedRule(g, 230, 444, 179);
    engravedRule(g, 230, 444, 199);
    engravedRule(g, 230, 444, 319);
    engravedRule(g, 230, 444, 339);
}

void drawItemPanelLabels(ScreenToolkit& toolkit, const ItemTable& items) {
    for (int s = 1; s <= kItemCount; ++s) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d  ", s);
        const int colour = isActiveItem(items, s) ? 7 : 3;
        const std::string& name = items.rows[static_cast<std::size_t>(s)].name;
        // Four columns of number and 13 of name fill columns 3 to 19, up to the amount cell at 20.
        toolkit.printAt(itemRow(s), itemLabelColumn(s), number + cutToField(name, kNameColumns), colour);
    }
    toolkit.printAt(9, 3, sjis("□ ［食費小計］"), text_colour::kCyan);
    toolkit.printAt(10, 31, sjis("□ ［支出合計］"), text_colour::kCyan);
    toolkit.printAt(17, 31, sjis("□ ［収入合計］"), text_colour::kCyan);
    toolkit.printAt(18, 31, sjis("■　収  支  計"), text_colour::kCyan);
}

}  // namespace mabu
