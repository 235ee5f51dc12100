/*
 * Tells whether the text layer needs redrawing as it blinks, and works out the phase from the
 * given time alone, so no blink state is kept.
 */
#include "platform/desktop/blink.h"

namespace mabu::desktop {

bool anythingBlinks(const TextLayer& text) {
    if (text.cursorVisible()) return true;
    for (int r = 1; r <= text.rows(); ++r)
        for (int c = 1; c <= kTextColumns; ++c) {
            const TextCell& cell = text.cell(r, c);
            if (!(cell.colour & 16) || cell.kind == CellKind::Trail) continue;
            // A plain blank shows nothing in either phase; a reversed one does.
            if ((cell.colour & 8) || cell.byte != ' ' || cell.kind == CellKind::Lead) return true;
        }
    return false;
}

bool blinkOnAt(Milliseconds now) { return (now / kBlinkHalfPeriod) % 2 == 0; }

// Later than now even on a boundary: 500 gives 1000, 1250 gives 1500.
Milliseconds nextBlinkChange(Milliseconds now) {
    return (now / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod;
}

}  // namespace mabu::desktop
