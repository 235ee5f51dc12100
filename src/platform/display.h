#pragma once
// What the screen shows: the graphics pages and the text layer, and the
// composition of the displayed image (displayed page + text + cursor).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics_pages.h"
#include "platform/text_layer.h"

namespace mabu {

// 640x400 pixels as colour numbers, a quarter of the size of true colour:
// 0-15 the graphics attributes, 16-23 the eight text colours; rgb holds
// what they show as, 0x00RRGGBB.
struct Frame {
    static constexpr int kTextColours = 16;

    std::uint32_t at(int x, int y) const { return rgb[pixels[static_cast<std::size_t>(y * kScreenWidth + x)]]; }

    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
    std::array<std::uint32_t, 24> rgb{};
};

std::uint32_t paletteRgb(std::uint16_t grbCode);
std::uint32_t textRgb(int colour);

// Text cells are 8 pixels wide. With 20 rows a cell is 20 pixels high and
// its glyph sits 2 pixels below the top; with 25 rows the 16-pixel glyph
// fills a 16-pixel cell, so every row fits the 400 lines.
constexpr int textCellHeight(int rows) { return rows >= kMaxTextRows ? 16 : 20; }
constexpr int textGlyphTop(int rows) { return rows >= kMaxTextRows ? 0 : 2; }

// A part of the frame, in pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Display {
    explicit Display(const Fonts& f) : fonts(f) {}

    // The whole image composed afresh. blinkOn: blinking text and the
    // cursor are in their visible phase.
    void compose(Frame& out, bool blinkOn = true) const;

    const Fonts& fonts;
    GraphicsPages graphics;
    TextLayer text;
};

// Keeps one frame of a display up to date by composing again only the text
// cells whose picture may have changed since the last update: cells drawn
// over on the displayed page, cells whose text or colour changed, blinking
// cells when the phase turns, and the cursor's old and new cell. It clears
// the pages' change marks, so a display has one composer at most.
class FrameComposer {
public:
    explicit FrameComposer(Display& display) : display_(display) {}

    // Brings the frame up to date and returns the parts that changed, at
    // most one rectangle per text row; none when nothing did.
    const std::vector<FrameRect>& update(bool blinkOn = true);
    const Frame& frame() const { return frame_; }

private:
    struct Cursor {
        bool shown = false;
        int row = 0;
        int column = 0;
        CursorShape shape = CursorShape::Block;
        int colour = 0;
        bool operator==(const Cursor&) const = default;
    };
    Cursor cursorNow(bool blinkOn) const;
    void mark(int row, int column);  // 0-based; neighbours of a double-byte pair too

    Display& display_;
    Frame frame_;
    std::vector<FrameRect> changed_;
    std::array<std::array<TextCell, kTextColumns>, kMaxTextRows> cells_{};
    std::array<std::array<bool, kTextColumns>, kMaxTextRows> dirty_{};
    std::array<std::uint16_t, 16> palette_{};
    int page_ = 0;
    int rows_ = 0;
    Cursor cursor_;
    bool blinkOn_ = true;
    bool whole_ = true;
};

}  // namespace mabu
