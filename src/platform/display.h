#pragma once
// What the screen shows: the graphics pages and the text layer, and the
// composition of the displayed image (displayed page + text + cursor).
#include <cstdint>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics_pages.h"
#include "platform/text_layer.h"

namespace mabu {

// 640x400 pixels as 0x00RRGGBB.
struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
};

std::uint32_t paletteRgb(std::uint16_t grbCode);
std::uint32_t textRgb(int colour);

struct Display {
    explicit Display(const Fonts& f) : fonts(f) {}

    // blinkOn: blinking text and the cursor are in their visible phase.
    void compose(Frame& out, bool blinkOn = true) const;

    const Fonts& fonts;
    GraphicsPages graphics;
    TextLayer text;
};

}  // namespace mabu
