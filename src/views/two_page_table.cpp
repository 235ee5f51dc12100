/*
 * Two table pages share one panel. The loop keeps the current page number and calls drawPage only
 * when that page is not yet on the screen, while the rule helpers paint at fixed heights straight
 * onto the graphics pages.
 */
#include "views/two_page_table.h"

#include "platform/keys.h"
#include "screen/colours.h"

namespace mabu {

void drawTableRule(GraphicsPages& g, int y) {
    g.line(6, y, 444, y, colour::kDarkEdge);
    g.line(6, y + 1, 444, y + 1, colour::kLightEdge);
}

void eraseTableRule(GraphicsPages& g, int y) { g.fillBox(6, y, 444, y + 1, colour::kPanelFace); }

void drawPageRules(GraphicsPages& g, int page) {
    if (page == 1) {
        drawTableRule(g, 179);
        drawTableRule(g, 199);
        // The other page's rules may still stand on the panel, so each page wipes those it does
        // not use.
        for (const int y : {219, 339, 359}) eraseTableRule(g, y);
    } else {
        // The rule at 199 stands on both pages.
        eraseTableRule(g, 179);
        for (const int y : {219, 339, 359}) drawTableRule(g, y);
    }
}

void printTableRow(TextLayer& text, std::string_view row, int colour) {
    text.setColour(colour);
    text.print(row);
    text.newLine();
}

void turnTablePages(ScreenToolkit& toolkit, const std::function<void(int page)>& drawPage,
                    const std::function<bool(const std::string& key)>& otherKey) {
    int page = 1;
    for (bool shown = false;;) {
        if (!shown) drawPage(page);
        shown = true;
        toolkit.waitKey();
        const std::string key = toolkit.lastKey;
        if (key == keys::kEscape) return;
        if (key == (page == 1 ? keys::kDown : keys::kUp)) {
            // 3 - 1 = 2 and 3 - 2 = 1, so this swaps the pages.
            page = 3 - page;
            shown = false;
        } else if (otherKey && otherKey(key)) {
            shown = false;
        }
    }
}

}  // namespace mabu
