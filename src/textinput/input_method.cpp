/*
 * Runs the line editor with the desktop input method switched on around it, and pads the trimmed
 * text it returns back to the stored width.
 */
#include "textinput/input_method.h"

#include <algorithm>

namespace mabu {

void setInputMethod(Machine& machine, bool on) {
    if (on) {
        const TextLayer& text = machine.text();
        machine.setInputSpot(text.cursorRow(), std::min(text.cursorColumn(), kTextColumns));
    }
    machine.setInputMethodActive(on);
}

EditResult editStoredText(ScreenToolkit& toolkit, std::string_view text, std::size_t bytes) {
    setInputMethod(toolkit.machine, true);
    EditResult result;
    try {
        result = editTextLine(toolkit, text, static_cast<int>(bytes));
    } catch (EditInterrupted& interrupted) {
        // Caught by reference, so the bare rethrow below carries the padded text on to the caller.
        interrupted.editedText.resize(bytes, ' ');
        throw;
    }
    setInputMethod(toolkit.machine, false);
    result.editedText.resize(bytes, ' ');
    return result;
}

}  // namespace mabu
