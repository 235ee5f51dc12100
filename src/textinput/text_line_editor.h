#pragma once
// The one-line Shift-JIS editor used by every free-text field: it edits in
// place on the text layer from the text cursor, `maxBytes` cells wide.
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace mabu {

struct EditResult {
    std::string editedText;  // without trailing ASCII and full-width spaces
    std::string exitKey;     // return, escape, up, down or a page key
};

// The program was ended (window closed, SIGTERM) while a field was being
// edited: the text as it stood, for callers that keep it.
struct EditInterrupted : QuitRequested {
    explicit EditInterrupted(std::string text) : editedText(std::move(text)) {}
    std::string editedText;  // without trailing spaces, like EditResult's
};

// Edits text in the field that starts at the text cursor. Throws FatalError
// (illegal function call) before drawing when the field does not fit the
// line. Serves no events while it waits; they stay pending for the caller.
EditResult editTextLine(ScreenToolkit& toolkit, std::string_view text, int maxBytes);

}  // namespace mabu
