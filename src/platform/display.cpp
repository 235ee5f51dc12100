#include "platform/display.h"

#include "platform/sjis.h"

namespace mabu {
namespace {

constexpr int kCellHeight = 20;
constexpr int kGlyphTop = 2;

void fillCell(Frame& out, int x0, int y0, int width, std::uint32_t rgb) {
    for (int y = y0; y < y0 + kCellHeight && y < kScreenHeight; ++y)
        for (int x = x0; x < x0 + width; ++x) out.pixels[y * kScreenWidth + x] = rgb;
}

// Glyph pixels in rgb (normal) or, reversed, the cell in rgb with the glyph
// pixels left showing the graphics.
void drawTextCell(Frame& out, const std::vector<std::uint32_t>& under, int x0, int y0, const GlyphRows* glyph,
                  int width, std::uint32_t rgb, bool reverse) {
    if (reverse) fillCell(out, x0, y0, width, rgb);
    if (!glyph) return;
    for (int row = 0; row < 16; ++row) {
        const int y = y0 + kGlyphTop + row;
        if (y >= kScreenHeight) break;
        const std::uint16_t bits = (*glyph)[row];
        for (int col = 0; col < width; ++col) {
            if (!(bits & (0x8000 >> col))) continue;
            const int i = y * kScreenWidth + x0 + col;
            out.pixels[i] = reverse ? under[i] : rgb;
        }
    }
}

}  // namespace

std::uint32_t paletteRgb(std::uint16_t grb) {
    const std::uint32_t g = (grb >> 8) & 15, r = (grb >> 4) & 15, b = grb & 15;
    return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

std::uint32_t textRgb(int colour) {
    const int c = colour & 7;
    return ((c & 4) ? 0xFF0000u : 0) | ((c & 2) ? 0x00FF00u : 0) | ((c & 1) ? 0x0000FFu : 0);
}

void Display::compose(Frame& out, bool blinkOn) const {
    std::array<std::uint32_t, 16> rgb{};
    for (int i = 0; i < 16; ++i) rgb[i] = paletteRgb(graphics.paletteCode(i));
    const Page& page = graphics.page(graphics.displayPage());
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) out.pixels[i] = rgb[page[i]];

    // Reverse cells let the graphics show through their glyph pixels, so keep
    // a copy of the plain graphics only when such a cell exists.
    std::vector<std::uint32_t> under;
    for (int r = 1; r <= text.rows(); ++r) {
        const int y0 = (r - 1) * kCellHeight;
        for (int c = 1; c <= kTextColumns; ++c) {
            const TextCell& cell = text.cell(r, c);
            if (cell.kind == CellKind::Trail) continue;
            if ((cell.colour & 16) && !blinkOn) continue;
            const bool reverse = cell.colour & 8;
            if (!reverse && cell.byte == ' ') continue;
            if (reverse && under.empty()) under = out.pixels;
            int width = 8;
            const GlyphRows* glyph = nullptr;
            if (cell.kind == CellKind::Lead && c < kTextColumns &&
                text.cell(r, c + 1).kind == CellKind::Trail) {
                width = 16;
                glyph = fonts.fullWidth(sjisToJis(cell.byte, text.cell(r, c + 1).byte));
            } else if (cell.kind == CellKind::Single) {
                glyph = fonts.halfWidth(cell.byte);
            }
            drawTextCell(out, under, (c - 1) * 8, y0, glyph, width, textRgb(cell.colour), reverse);
        }
    }

    if (text.cursorVisible() && blinkOn) {
        const int column = text.cursorColumn() > kTextColumns ? kTextColumns : text.cursorColumn();
        const int x0 = (column - 1) * 8;
        const int y0 = (text.cursorRow() - 1) * kCellHeight + kGlyphTop;
        const int first = text.cursorShape() == CursorShape::Bar ? 13 : 0;
        const std::uint32_t colour = textRgb((text.colour() & 7) ? text.colour() : 7);
        for (int line = first; line < 16; ++line)
            for (int x = x0; x < x0 + 8; ++x) out.pixels[(y0 + line) * kScreenWidth + x] = colour;
    }
}

}  // namespace mabu
