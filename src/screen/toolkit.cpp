/*
 * Turns requests for panels, boxes, text and keys into calls on the machine's graphics pages, text
 * layer and keyboard. Boxes, fills and drawText paint the active graphics page, while guidance and
 * messages go to the text layer through printAt. The named panel methods pair a fixed region with
 * drawBevelBox or fillRegion, so the border geometry lives in one place. The last key, the
 * guidance lines and the loaded palette scheme are remembered between calls.
 */
#include "screen/toolkit.h"

#include "platform/keys.h"
#include "base/sjis.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// The width counts the pixels after the first: box coordinates are inclusive, so 1 paints a border
// of two pixels and 2 one of three.
struct BevelColours {
    std::uint8_t topLeft;
    std::uint8_t bottomRight;
    int width;
};

BevelColours bevelColours(BevelStyle style) {
    switch (style) {
    case BevelStyle::RaisedPanel: return {11, 9, 2};
    case BevelStyle::Sunken: return {9, 11, 1};
    case BevelStyle::Flat:
    case BevelStyle::Flat4: return {10, 10, 1};
    case BevelStyle::RaisedThin:
    case BevelStyle::RaisedThinOpenBottom: return {11, 9, 1};
    }
    return {10, 10, 1};
}

constexpr std::array<std::uint16_t, 16> kScheme1{
    0x111, 0x11E, 0xE11, 0xE1E, 0x1E1, 0x1EE, 0xEE1, 0xEEE,
    0x7FF, 0x669, 0x966, 0x969, 0x696, 0x699, 0x996, 0xFFF};
constexpr std::array<std::uint16_t, 16> kScheme2{
    0x000, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F, 0xFF0, 0xFFF,
    0xCCF, 0x446, 0x668, 0xAAC, 0xF66, 0xFF8, 0x8FF, 0x8F8};

}  // namespace

const std::array<std::uint16_t, 16>& paletteScheme(int schemeValue) {
    return schemeValue == 1 ? kScheme1 : kScheme2;
}

void ScreenToolkit::initGraphics() {
    GraphicsPages& g = machine.graphics();
    // Page 1 comes first so that the loop ends with page 0 active, the page displayed below.
    for (int page : {1, 0}) {
        g.setActivePage(page);
        g.clearActive(0);
    }
    g.setDisplayPage(0);
}

void ScreenToolkit::setPalette(int schemeValue) {
    const auto& scheme = paletteScheme(schemeValue);
    for (int i = 0; i < 16; ++i) machine.graphics().setPaletteCode(i, scheme[i]);
    loadedScheme = schemeValue == 1 ? 1 : 2;
}

void ScreenToolkit::drawText(int& x, int y, std::string_view sjis, int colour) {
    if (sjis.empty()) return;
    GraphicsPages& g = machine.graphics();
    // Sampled once, before the first glyph changes the pixels; a negative result from point falls
    // back to colour 0.
    const int found = g.point(x, y);
    const auto bg = static_cast<std::uint8_t>(found < 0 ? 0 : found);
    const auto fg = static_cast<std::uint8_t>(colour & 15);
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t n = charLength(sjis, i);
        const auto lead = static_cast<unsigned char>(sjis[i]);
        const bool doubleByte = n == 2;
        const std::uint16_t code =
            doubleByte ? sjisToJis(lead, static_cast<unsigned char>(sjis[i + 1])) : lead;
        x += g.putChar(x, y, code, doubleByte, fg, bg, machine.fonts());
        i += n;
    }
}

void ScreenToolkit::drawBevelBox(int x1, int y1, int x2, int y2, BevelStyle style) {
    GraphicsPages& g = machine.graphics();
    const auto [tl, br, w] = bevelColours(style);
    const bool openBottom = style == BevelStyle::RaisedThinOpenBottom;
    // The order matters: the left and top edges are painted last and cover the shared corners,
    // then the single pixels give part of the bottom-left and top-right corners back to the other
    // colour, which makes a diagonal joint.
    if (!openBottom) g.fillBox(x1, y2 - w, x2, y2, br);
    g.fillBox(x2 - w, y1, x2, y2, br);
    g.fillBox(x1, y1, x1 + w, y2, tl);
    g.fillBox(x1, y1, x2, y1 + w, tl);
    if (!openBottom) {
        g.pset(x1 + 1, y2, br);
        g.pset(x2, y1 + 1, br);
    }
    if (w == 2) {
        g.pset(x1 + 2, y2, br);
        g.pset(x2 - 1, y1 + 2, br);
        g.pset(x1 + 2, y2 - 1, br);
        g.pset(x2, y1 + 2, br);
    }
    // The face starts at offset 3, just inside the three-pixel border; the other styles leave the
    // interior as it was.
    if (style == BevelStyle::RaisedPanel) g.fillBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, colour::kPanelFace);
}

void ScreenToolkit::markBarItem(int item, BarLevel level, BevelStyle style) {
    const int l = static_cast<int>(level);
    // Items count from 1: main item 1 spans x 80 + 86 - 27 = 139 to 213, starting five pixels left
    // of kMainMenuTextX; sub item 1 spans 225 to 299, five left of kSubMenuTextX.
    drawBevelBox(80 * item + 86 * l - 27, 2, 80 * item + 86 * l + 47, 23, style);
}

void ScreenToolkit::waitKey() { lastKey = machine.nextKey(); }

void ScreenToolkit::drainKeys() {
    do {
        lastKey = machine.pollKey();
    } while (!lastKey.empty());
}

// The caller's answer serves as the default, since return pressed at once leaves it unchanged.
// Another key replaces the whole answer, even when it is shown as a blank; lastKey is not touched.
void ScreenToolkit::readAnswerKey(std::string& answer) {
    TextLayer& t = machine.text();
    const int row = t.cursorRow();
    const int column = t.cursorColumn();
    for (;;) {
        t.setCursorVisible(true);
        std::string_view shown(answer);
        shown = shown.substr(0, shown.empty() ? 0 : charLength(shown, 0));
        // A control or special key is shown as a blank, not acted upon.
        const bool printable = !shown.empty() && static_cast<unsigned char>(shown[0]) >= 0x20;
        t.print(printable ? shown : std::string_view(" "));
        t.locate(row, column);
        const std::string key = machine.nextKey();
        if (key == keys::kReturn) {
            t.setCursorVisible(false);
            return;
        }
        answer = key;
    }
}

void ScreenToolkit::showGuidance() {
    for (int i = 0; i < 3; ++i)
        printAt(region::kGuidanceRow + i, region::kGuidanceColumn, guidanceLines[i], text_colour::kWhite);
}

void ScreenToolkit::clearGuidance() {
    // The stored lines are blanked too, so a later showGuidance does not bring the old text back.
    guidanceLines.fill(std::string(region::kGuidanceWidth, ' '));
    showGuidance();
}

void ScreenToolkit::clearMessageLine() {
    // Passing the current colour keeps printAt from changing it.
    printAt(region::kMessageRow, 1, std::string(region::kMessageWidth, ' '),
            machine.text().colour());
}

void ScreenToolkit::drawBevelBox(const region::Rect& r, BevelStyle style) {
    drawBevelBox(r.x1, r.y1, r.x2, r.y2, style);
}

void ScreenToolkit::fillRegion(const region::Rect& r, int colour) {
    machine.graphics().fillBox(r.x1, r.y1, r.x2, r.y2, static_cast<std::uint8_t>(colour));
}

void ScreenToolkit::drawWorkPanel() { drawBevelBox(region::kWorkArea, BevelStyle::RaisedPanel); }

void ScreenToolkit::drawTallWorkPanel() { drawBevelBox(region::kTallWorkArea, BevelStyle::RaisedPanel); }

void ScreenToolkit::drawRuledPanel() {
    const region::Rect& r = region::kFullWorkArea;
    drawBevelBox(r, BevelStyle::RaisedPanel);
    // Rules at y = 40, 60 and so on to 360, inset four pixels to stay clear of the border.
    for (int i = 2; i <= 18; ++i) machine.graphics().line(r.x1 + 4, 20 * i, r.x2 - 4, 20 * i, colour::kBackground);
}

// The tall area reaches y 382 and contains the normal one ending at 370, so this wipes either
// panel.
void ScreenToolkit::clearWorkArea() { fillRegion(region::kTallWorkArea, colour::kBackground); }

void ScreenToolkit::clearFullWorkArea() { fillRegion(region::kFullWorkArea, colour::kBackground); }

void ScreenToolkit::drawGuidanceBackdrop() { fillRegion(region::kGuidanceBackdrop, colour::kPanelFace); }

void ScreenToolkit::printAt(int row, int column, std::string_view sjis, int colour) {
    TextLayer& t = machine.text();
    t.setColour(colour);
    t.locate(row, column);
    t.print(sjis);
}

}  // namespace mabu
