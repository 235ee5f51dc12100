#include "platform/desktop/letterbox.h"

#include <algorithm>

#include "platform/graphics_pages.h"

namespace mabu::desktop {
namespace {

// Usable bounds still include the window's own title bar and frame.
constexpr int kFrameAllowance = 48;
// Beyond this the picture is within a few pixels of 1x anyway.
constexpr int kMaxBlowUp = 32;

Letterbox centred(int outputWidth, int outputHeight, int scale, int width, int height) {
    Letterbox box;
    box.scale = scale;
    box.width = width;
    box.height = height;
    box.x = std::max(0, (outputWidth - width) / 2);
    box.y = std::max(0, (outputHeight - height) / 2);
    return box;
}

int wholeFactor(int width, int height) {
    return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

// The largest 16:10 size inside width x height (at least 640x400).
WindowSize filled(int width, int height) {
    // Whichever side binds; the other follows the 8:5 aspect, rounded.
    if (width * kScreenHeight <= height * kScreenWidth) {
        width = std::max(width, kScreenWidth);
        return {width, (width * kScreenHeight + kScreenWidth / 2) / kScreenWidth};
    }
    height = std::max(height, kScreenHeight);
    return {(height * kScreenWidth + kScreenHeight / 2) / kScreenHeight, height};
}

}  // namespace

bool Letterbox::whole() const { return width == kScreenWidth * scale && height == kScreenHeight * scale; }

Letterbox fitWhole(int outputWidth, int outputHeight) {
    const int s = wholeFactor(outputWidth, outputHeight);
    return centred(outputWidth, outputHeight, s, kScreenWidth * s, kScreenHeight * s);
}

Letterbox fillOutput(int outputWidth, int outputHeight) {
    const WindowSize size = filled(outputWidth, outputHeight);
    const int whole = wholeFactor(size.width, size.height);
    if (size.width == kScreenWidth * whole) return fitWhole(outputWidth, outputHeight);
    // Blown up past the size, so the linear step only ever goes down, and
    // far enough that the step blends at most one output pixel at each
    // edge: with the picture s times the screen and blown up k times, a
    // pixel keeps a solid core of s(k-1)/k, at least 1 when k >= s/(s-1).
    const auto enough = [](int size, int screen) { return (2 * size - screen - 1) / (size - screen); };
    const int scale = std::min(kMaxBlowUp, std::max({whole + 1, enough(size.width, kScreenWidth),
                                                     enough(size.height, kScreenHeight)}));
    return centred(outputWidth, outputHeight, scale, size.width, size.height);
}

Letterbox placePicture(int outputWidth, int outputHeight, ScaleChoice choice, bool fullScreen) {
    switch (choice.mode) {
    case ScaleChoice::Mode::Whole: return fitWhole(outputWidth, outputHeight);
    case ScaleChoice::Mode::Fit: return fillOutput(outputWidth, outputHeight);
    case ScaleChoice::Mode::Automatic: break;
    }
    if (!fullScreen && wholeFactor(outputWidth, outputHeight) >= 2) return fitWhole(outputWidth, outputHeight);
    return fillOutput(outputWidth, outputHeight);
}

int fittingFactor(int usableWidth, int usableHeight, int asked) {
    asked = std::max(1, asked);
    if (usableWidth <= 0 || usableHeight <= 0) return asked;
    // A window past the area has its title bar or message line off-screen.
    return std::min(asked, wholeFactor(usableWidth - kFrameAllowance, usableHeight - kFrameAllowance));
}

WindowSize startWindowSize(int usableWidth, int usableHeight, ScaleChoice choice) {
    if (choice.mode == ScaleChoice::Mode::Whole) {
        const int s = fittingFactor(usableWidth, usableHeight, choice.factor);
        return {kScreenWidth * s, kScreenHeight * s};
    }
    const int w = usableWidth - kFrameAllowance, h = usableHeight - kFrameAllowance;
    const int whole = wholeFactor(w, h);
    if (choice.mode == ScaleChoice::Mode::Automatic && whole >= 2)
        return {kScreenWidth * whole, kScreenHeight * whole};
    return filled(std::max(w, 0), std::max(h, 0));
}

}  // namespace mabu::desktop
