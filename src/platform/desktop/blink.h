#pragma once
// The blink rhythm of text and cursor in the window: 0.5 s on, 0.5 s off.
#include "platform/services.h"
#include "platform/text_layer.h"

namespace mabu::desktop {

constexpr Milliseconds kBlinkHalfPeriod{500};

// True when the picture changes with the blink phase: the cursor is shown or
// a blinking cell has something to show.
bool anythingBlinks(const TextLayer& text);

// The phase at a steady time, and when it next changes.
bool blinkOnAt(Milliseconds now);
Milliseconds nextBlinkChange(Milliseconds now);

}  // namespace mabu::desktop
