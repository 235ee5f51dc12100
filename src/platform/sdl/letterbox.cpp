/*
 * Computes whole-number scales for the picture, for a given output and for a new window.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>

#include "platform/graphics_pages.h"

namespace mabu::sdl {

Letterbox fitWhole(int outputWidth, int outputHeight) {
    Letterbox box;
    // The tighter direction decides: 1920x1080 allows 3 across but 2 down, so the scale is 2, with
    // margins of 320 and 140.
    box.scale = std::max(1, std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight));
    box.x = std::max(0, (outputWidth - kScreenWidth * box.scale) / 2);
    box.y = std::max(0, (outputHeight - kScreenHeight * box.scale) / 2);
    return box;
}

int startScale(int usableWidth, int usableHeight) {
    // Usable bounds still include the window's own title bar and frame.
    constexpr int kFrameAllowance = 48;
    return (usableWidth >= 2 * kScreenWidth + kFrameAllowance &&
            usableHeight >= 2 * kScreenHeight + kFrameAllowance)
               ? 2
               : 1;
}

}  // namespace mabu::sdl
