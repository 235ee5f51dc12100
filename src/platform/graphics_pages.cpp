/*
 * Draws pixels, lines, boxes, saved images and characters into the active one of two attribute
 * pages, and records for each scanline how far the drawing reached. Each routine clips to the
 * screen first, then writes attributes masked to 0-15, then reports the clipped rectangle through
 * touched(). Lines and box outlines go pixel by pixel through pset(), while fills, images and
 * characters write whole row spans. The change records build up per page until clearChanges(), and
 * switching pages adds nothing to them.
 */
#include "platform/graphics_pages.h"

#include <algorithm>
#include <cstdlib>

namespace mabu {
namespace {

bool inside(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

}  // namespace

// The empty span is 640 to -1, so the first add() on a scanline replaces both ends by plain
// comparison.
void PageChanges::clear() {
    left.fill(kScreenWidth);
    right.fill(-1);
    any = false;
}

// Widens each row's span to cover the rectangle. The y values index the arrays directly, hence the
// need for clipped input. Two separate marks on one row merge: 10-20 and 100-110 become 10-110.
void PageChanges::add(int x1, int y1, int x2, int y2) {
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
        if (x1 < left[y]) left[y] = static_cast<std::int16_t>(x1);
        if (x2 > right[y]) right[y] = static_cast<std::int16_t>(x2);
    }
    any = true;
}

void GraphicsPages::clearChanges() {
    // A page with any unset still holds the empty spans from its last clear, so refilling it can
    // be skipped.
    for (PageChanges& c : changes_)
        if (c.any) c.clear();
}

GraphicsPages::GraphicsPages() {
    for (int i = 0; i < 16; ++i) {
        // Until a palette is loaded: the eight digital colours, twice.
        const int g = (i & 4) ? 15 : 0, r = (i & 2) ? 15 : 0, b = (i & 1) ? 15 : 0;
        // Attribute 5 has the green and blue bits set and becomes 0xF0F; attribute 13 gets the
        // same code, as bit 3 is not looked at.
        palette_[i] = static_cast<std::uint16_t>((g << 8) | (r << 4) | b);
    }
}

void GraphicsPages::setActivePage(int page) { active_ = page & 1; }
void GraphicsPages::setDisplayPage(int page) { display_ = page & 1; }

void GraphicsPages::setPaletteCode(int attribute, std::uint16_t code) {
    palette_[attribute & 15] = code & 0xFFF;
}

void GraphicsPages::clearActive(std::uint8_t colour) {
    activeRef().fill(colour & 15);
    touched(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void GraphicsPages::pset(int x, int y, std::uint8_t colour) {
    if (!inside(x, y)) return;
    activeRef()[y * kScreenWidth + x] = colour & 15;
    touched(x, y, x, y);
}

int GraphicsPages::point(int x, int y) const {
    return inside(x, y) ? pages_[active_][y * kScreenWidth + x] : -1;
}

void GraphicsPages::fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    y2 = std::min(y2, kScreenHeight - 1);
    // A box wholly off the screen comes out reversed: x from 650 to 700 is clipped to 650 and 639,
    // and nothing is drawn or marked.
    if (x1 > x2 || y1 > y2) return;
    Page& p = activeRef();
    for (int y = y1; y <= y2; ++y)
        std::fill(p.begin() + y * kScreenWidth + x1, p.begin() + y * kScreenWidth + x2 + 1,
                  static_cast<std::uint8_t>(colour & 15));
    touched(x1, y1, x2, y2);
}

void GraphicsPages::box(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    line(x1, y1, x2, y1, colour);
    line(x1, y2, x2, y2, colour);
    line(x1, y1, x1, y2, colour);
    line(x2, y1, x2, y2, colour);
}

// Bresenham's algorithm with one error term for all directions. From (0,0) to (3,1), err starts at
// 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1). Both end points belong to the line.
void GraphicsPages::line(int x1, int y1, int x2, int y2, std::uint8_t colour,
                         std::uint16_t pattern) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int bit = 15;
    for (;;) {
        if (pattern & (1u << bit)) pset(x1, y1, colour);
        // Steps 15, 14, ... 0 and back to 15. It moves on for skipped and off-screen pixels too,
        // so clipping doesn't shift the dashes.
        bit = (bit + 15) % 16;
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

PageImage GraphicsPages::getImage(int x1, int y1, int x2, int y2) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    PageImage img;
    img.width = x2 - x1 + 1;
    img.height = y2 - y1 + 1;
    img.pixels.reserve(static_cast<std::size_t>(img.width) * img.height);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const int c = point(x, y);
            // Pixels outside the screen are stored as 0, which keeps the image at its full width
            // times height, the layout putImage() relies on.
            img.pixels.push_back(static_cast<std::uint8_t>(c < 0 ? 0 : c));
        }
    return img;
}

void GraphicsPages::putImage(int x, int y, const PageImage& image) {
    const int x1 = std::max(x, 0), x2 = std::min(x + image.width, kScreenWidth) - 1;
    const int y1 = std::max(y, 0), y2 = std::min(y + image.height, kScreenHeight) - 1;
    if (x1 > x2 || y1 > y2) return;
    Page& p = activeRef();
    for (int py = y1; py <= y2; ++py) {
        // Skips the rows and columns clipped off at the top and left: with x = -3, x1 is 0 and
        // each row is read from its fourth pixel.
        const std::uint8_t* from = image.pixels.data() + static_cast<std::size_t>(py - y) * image.width + (x1 - x);
        std::uint8_t* to = p.data() + py * kScreenWidth;
        for (int px = x1; px <= x2; ++px) to[px] = *from++ & 15;
    }
    touched(x1, y1, x2, y2);
}

int GraphicsPages::putChar(int x, int y, std::uint16_t code, bool doubleByte, std::uint8_t fg,
                           std::uint8_t bg, const Fonts& fonts) {
    const int width = doubleByte ? 16 : 8;
    const GlyphRows* glyph = doubleByte ? fonts.fullWidth(code)
                                        : fonts.halfWidth(static_cast<std::uint8_t>(code));
    const int x1 = std::max(x, 0), x2 = std::min(x + width, kScreenWidth) - 1;
    const int y1 = std::max(y, 0), y2 = std::min(y + 16, kScreenHeight) - 1;
    // The width is returned even when nothing is visible, so the caller's next position doesn't
    // depend on clipping.
    if (x1 > x2 || y1 > y2) return width;
    fg &= 15;
    bg &= 15;
    Page& p = activeRef();
    for (int py = y1; py <= y2; ++py) {
        const std::uint16_t bits = glyph ? (*glyph)[static_cast<std::size_t>(py - y)] : 0;
        std::uint8_t* to = p.data() + py * kScreenWidth;
        // The mask counts from the cell's own left edge, not from the clipped one. Half-width
        // glyphs sit in the high byte, so the same mask serves both widths.
        for (int px = x1; px <= x2; ++px) to[px] = (bits & (0x8000 >> (px - x))) ? fg : bg;
    }
    touched(x1, y1, x2, y2);
    return width;
}

}  // namespace mabu
