#pragma once
// The one scrolling list of the screens: a window of text rows over
// numbered entries, kept over a cursor, drawn row by row; and the
// bar under the cursor's row.
#include <functional>
#include <string>

#include "screen/toolkit.h"

namespace mabu {

struct ScrollingList {
    int firstRow = 3;  // text row of the entry `top`
    int rows = 16;     // text rows of the window
    int top = 1;       // entry shown on firstRow

    int lastShown() const { return top + rows - 1; }
    // The text row an entry stands on while shown.
    int rowOf(int entry) const { return firstRow + entry - top; }

    // Moves the window so that entry is shown, by as little as that needs;
    // true when it moved and the list has to be drawn again.
    bool keepInView(int entry);

    // Writes every row of the window: rowText(entry) for the entries
    // 1..count, blank rows of `width` spaces beyond. Keys typed ahead stay
    // queued; a list that drops them does so itself.
    void draw(ScreenToolkit& toolkit, int count, int width, const std::function<std::string(int)>& rowText,
              int colour = 7) const;
};

// The filled box that marks a list row: drawn in colour 9 behind the text,
// the one drawn before removed with colour 10 (the ruled panel's face).
class ListBar {
public:
    void show(GraphicsPages& graphics, int textRow, int x1, int x2);
    void hide(GraphicsPages& graphics);

private:
    int row_ = 0;  // none shown
    int x1_ = 0, x2_ = 0;
};

}  // namespace mabu
