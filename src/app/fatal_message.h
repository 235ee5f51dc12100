#pragma once
// A fatal message in the program's own window, in its own fonts: a framed
// box over the screen with the message and "何かキーを押して下さい", until
// a key is pressed or the window is closed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/services.h"

namespace mabu {

// The message as Shift-JIS lines of at most width cells, broken at line
// ends and where a line is full; characters without a Shift-JIS form
// show as "?".
std::vector<std::string> fatalMessageLines(std::string_view utf8, int width);

// Draws the box on the displayed page and the text layer.
void drawFatalMessage(Display& display, std::string_view utf8);

// Draws the box, drops keys typed before it, and waits for a key or the
// window's close.
void showFatalMessage(Display& display, KeySource& keys, std::string_view utf8);

}  // namespace mabu
