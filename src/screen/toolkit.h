#pragma once
// The drawing and input operations every screen is built on, and the
// toolkit's own state: last key, guidance lines, the palette scheme loaded.
#include <array>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "screen/regions.h"

namespace mabu {

enum class BevelStyle : int {
    RaisedPanel = 0,
    Sunken = 1,
    Flat = 2,
    RaisedThin = 3,
    Flat4 = 4,
    RaisedThinOpenBottom = 5,
};

enum class BarLevel : int { Main = 1, Sub = 2 };

// The 16 palette codes of a colour scheme: scheme 1 for value 1, else 2.
const std::array<std::uint16_t, 16>& paletteScheme(int schemeValue);

class ScreenToolkit {
public:
    explicit ScreenToolkit(Machine& machine) : machine(machine) {}

    // Both pages cleared, page 0 active and displayed, glyphs ready.
    void initGraphics();
    void setPalette(int schemeValue);

    // Draws Shift-JIS text on the active page; the background of every glyph
    // is the colour found at (x, y) before drawing. x ends right of the text.
    void drawText(int& x, int y, std::string_view sjis, int colour);
    void drawBevelBox(int x1, int y1, int x2, int y2, BevelStyle style);
    void drawBevelBox(const region::Rect& r, BevelStyle style);
    void fillRegion(const region::Rect& r, int colour);
    void markBarItem(int item, BarLevel level, BevelStyle style);

    // Waits for a key (serving the events) into lastKey.
    void waitKey();
    // Reads keys until none waits; lastKey ends empty.
    void drainKeys();
    // A one-key answer at the text cursor, overtyped until return.
    void readAnswerKey(std::string& answer);

    void showGuidance();
    void clearGuidance();
    void clearMessageLine();

    void drawWorkPanel();
    void drawTallWorkPanel();
    void drawRuledPanel();
    void clearWorkArea();
    void clearFullWorkArea();
    void drawGuidanceBackdrop();

    // Text layer: Shift-JIS text at row/column in a text colour.
    void printAt(int row, int column, std::string_view sjis, int colour);

    Machine& machine;
    std::string lastKey;
    std::array<std::string, 3> guidanceLines{std::string(20, ' '), std::string(20, ' '),
                                             std::string(20, ' ')};
    // The palette scheme setPalette loaded: 1 or 2.
    int loadedScheme = 1;
};

}  // namespace mabu
