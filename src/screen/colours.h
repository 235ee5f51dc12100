#pragma once
// The colours by what they show, named once: graphics attributes by role,
// text-layer colours by their fixed colour.
#include "platform/text_layer.h"

namespace mabu::colour {

// Graphics attributes (the palette's 16 entries).
inline constexpr int kBackground = 0;   // and erasing
inline constexpr int kCaption = 8;      // captions on panels, title lines, the name plate
inline constexpr int kDarkEdge = 9;     // a bevel's dark edge
inline constexpr int kPanelFace = 10;   // panel face, menu-bar background
inline constexpr int kLightEdge = 11;   // a bevel's light edge
inline constexpr int kParentName = 13;  // the parent's name in a sub-menu bar
inline constexpr int kMenuItem = 14;    // menu items
inline constexpr int kValue = 15;       // values on panels: dates, clock, balance
// Beside the roles, the few a drawing names for itself.
inline constexpr int kLabel = 7;        // table headings, axis labels, the calculator's figures
inline constexpr int kMarker = 6;       // the status graph's lines
inline constexpr int kCancelBar = 4;    // the line a correction is asked to cancel

}  // namespace mabu::colour
