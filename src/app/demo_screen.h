#pragma once
#include "screen/toolkit.h"

namespace mabu {

// A small screen that shows the toolkit at work until the real start-up
// screen exists: menu bar with a moving mark, panels, guidance, both palettes.
void runDemoScreen(ScreenToolkit& toolkit);

}  // namespace mabu
