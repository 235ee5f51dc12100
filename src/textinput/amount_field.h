#pragma once
// The one numeric input field: a whole number typed digit by digit from the
// right, as on a desk calculator, in a right-aligned field on the text layer.
#include "screen/toolkit.h"

namespace mabu {

// How the field was left; the numbers are the old program's exit codes.
enum class AmountExit : int { Return = 0, Escape = 1 };

// The field stands on text row row + 1, columns column + 1 to column + width,
// in the text colour current at the call. value is the starting value and
// comes back as edited; exit tells return from escape (escape keeps the
// edited value too). The events are served while it waits for keys.
void AmountField(ScreenToolkit& toolkit, int column, int row, int width, float& value,
                 AmountExit& exit);

}  // namespace mabu
