#pragma once
// Switching the desktop input method around the free-text fields.
#include <cstddef>
#include <string_view>

#include "platform/machine.h"
#include "screen/toolkit.h"
#include "textinput/text_line_editor.h"

namespace mabu {

// On starts the input method's text input with its candidate window at the
// text cursor; off stops it.
void setInputMethod(Machine& machine, bool on);

// A free-text field of bytes cells at the text cursor, edited with the input
// method on and switched off after. The text comes back padded with spaces
// to its stored width of bytes; a program ended meanwhile throws
// EditInterrupted with the text so far padded the same way.
EditResult editStoredText(ScreenToolkit& toolkit, std::string_view text, std::size_t bytes);

}  // namespace mabu
