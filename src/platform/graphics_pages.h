#pragma once
// Two 640x400 pages of colour attributes (0-15), one active for drawing and
// one displayed, and the 16-entry palette of 12-bit green-red-blue codes.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/fonts.h"

namespace mabu {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

// What has been drawn on a page since its changes were last cleared: for
// each scanline the leftmost and rightmost x touched (left > right where
// nothing was), so that only that part of the picture is composed again.
struct PageChanges {
    PageChanges() { clear(); }
    void clear();
    // Marks the rectangle, already clipped to the screen.
    void add(int x1, int y1, int x2, int y2);

    std::array<std::int16_t, kScreenHeight> left;
    std::array<std::int16_t, kScreenHeight> right;
    bool any = false;
};

// A saved rectangle of attributes.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class GraphicsPages {
public:
    GraphicsPages();

    void setActivePage(int page);
    void setDisplayPage(int page);
    int activePage() const { return active_; }
    int displayPage() const { return display_; }

    // Palette codes are 0xGRB (a nibble n shows as 8-bit 17*n).
    void setPaletteCode(int attribute, std::uint16_t code);
    std::uint16_t paletteCode(int attribute) const { return palette_[attribute & 15]; }

    // All drawing goes to the active page and is clipped to the screen.
    void clearActive(std::uint8_t colour = 0);
    void pset(int x, int y, std::uint8_t colour);
    // The attribute at (x, y), or -1 outside the screen.
    int point(int x, int y) const;
    void fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour);
    void box(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // A line whose pixels follow the 16-bit pattern, bit 15 first, repeating.
    void line(int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern = 0xFFFF);
    PageImage getImage(int x1, int y1, int x2, int y2) const;
    void putImage(int x, int y, const PageImage& image);
    // One character cell: glyph pixels in fg, the rest in bg. A code the
    // font lacks draws as a blank of its width. Returns the width drawn.
    int putChar(int x, int y, std::uint16_t code, bool doubleByte, std::uint8_t fg,
                std::uint8_t bg, const Fonts& fonts);

    const Page& page(int n) const { return pages_[n & 1]; }

    // Drawing since the last clearChanges, per page; for the composer.
    const PageChanges& changes(int page) const { return changes_[page & 1]; }
    void clearChanges();

private:
    Page& activeRef() { return pages_[active_]; }
    void touched(int x1, int y1, int x2, int y2) { changes_[active_].add(x1, y1, x2, y2); }
    std::array<Page, 2> pages_{};
    std::array<PageChanges, 2> changes_;
    std::array<std::uint16_t, 16> palette_{};
    int active_ = 0;
    int display_ = 0;
};

}  // namespace mabu
