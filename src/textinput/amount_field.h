#pragma once
// The one numeric input field: a whole number typed digit by digit from the
// right, as on a desk calculator, in a right-aligned field on the text layer.
#include "screen/toolkit.h"

namespace mabu {

// How the field was left; the numbers are the old program's exit codes.
enum class AmountExit : int { Return = 0, Escape = 1 };

// The number as edited and the key that ended the field (escape keeps the
// edited value too).
struct TypedAmount {
    float value = 0;
    AmountExit exit = AmountExit::Return;
};

// The field stands on text row row + 1, columns column + 1 to column + width,
// in the text colour current at the call, and starts at start. The events
// are served while it waits for keys.
TypedAmount AmountField(ScreenToolkit& toolkit, int column, int row, int width, float start);

}  // namespace mabu
