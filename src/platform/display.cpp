/*
 * Composes the screen image as colour numbers: pixels of the displayed graphics page, text over
 * them, then the cursor, with a separate table turning numbers into RGB. CellPainter does the
 * painting for both callers and is built afresh for each frame, since it takes the page pointer,
 * row count, blink phase and cursor at construction. Display::compose paints all rows, while
 * FrameComposer::update compares the display with the state saved by its previous call, repaints
 * the cells marked dirty and reports rectangles. Update also uses up the pages' change marks.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstring>

#include "base/sjis.h"

namespace mabu {
namespace {

constexpr int kCellWidth = 8;

// The eight byte masks of a byte of glyph bits, leftmost pixel first.
struct ByteMasks {
    // Bits 0x81, for example, give FF 00 00 00 00 00 00 FF. The masks are stored in pixel order,
    // so copying eight of them into a word works with either byte order.
    constexpr ByteMasks() {
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < kCellWidth; ++i)
                if (bits & (0x80 >> i)) m[bits][i] = 0xFF;
    }
    std::uint8_t m[256][kCellWidth]{};
};
constexpr ByteMasks kByteMasks;

// Paints runs of text cells into the frame: the displayed page under
// them, the text, the cursor.
class CellPainter {
public:
    CellPainter(const Display& d, bool blinkOn) : d_(d), blinkOn_(blinkOn), rows_(d.text.rows()) {
        page_ = d.graphics.page(d.graphics.displayPage()).data();
        const TextLayer& t = d.text;
        if (t.cursorVisible() && blinkOn) {
            cursorRow_ = t.cursorRow() - 1;
            cursorColumn_ = (t.cursorColumn() > kTextColumns ? kTextColumns : t.cursorColumn()) - 1;
            cursorFirst_ = t.cursorShape() == CursorShape::Bar ? 13 : 0;
            // Colour 0 is black, so a cursor in it is drawn as 7, white.
            cursorColour_ = static_cast<std::uint8_t>(Frame::kTextColours + ((t.colour() & 7) ? t.colour() & 7 : 7));
        }
    }

    // Cells first..last of a row, counted from 0: scanline by scanline,
    // the graphics and then the text, while the line is in the cache.
    void paint(Frame& out, int row, int first, int last) const {
        const int h = textCellHeight(rows_);
        const int top = textGlyphTop(rows_);
        const int y0 = row * h;
        std::array<TextSlice, kTextColumns> slices;  // filled by slice() as far as n
        int n = 0;
        for (int c = first; c <= last; ++c)
            if (slice(row, c, slices[n])) ++n;
        std::uint8_t* frame = out.pixels.data();
        const int x0 = first * kCellWidth;
        for (int y = y0; y < y0 + h; ++y) {
            std::uint8_t* line = frame + y * kScreenWidth;
            // Copying the page back first wipes the old text and cursor, so a repainted run needs
            // no clearing.
            std::memcpy(line + x0, page_ + y * kScreenWidth + x0,
                        static_cast<std::size_t>(last - first + 1) * kCellWidth);
            const int glyphLine = y - y0 - top;
            const bool inGlyph = glyphLine >= 0 && glyphLine < 16;
            for (int k = 0; k < n; ++k) {
                const TextSlice& t = slices[k];
                unsigned bits = t.glyph && inGlyph ? ((*t.glyph)[glyphLine] >> t.shift) & 0xFF : 0;
                if (t.reverse) bits = ~bits & 0xFF;
                if (bits == 0) continue;
                // Eight pixels as one word: the glyph bits' masks pick the colour.
                std::uint64_t px, m;
                std::memcpy(&px, line + t.x, 8);
                std::memcpy(&m, kByteMasks.m[bits], 8);
                px = (px & ~m) | (t.colour & m);
                std::memcpy(line + t.x, &px, 8);
            }
        }
        // The cursor overwrites whole cell lines, glyph included: 13 to 15 for a bar, all 16 for
        // other shapes. It is painted only with a run that contains its cell, so update has to
        // mark that cell.
        if (row == cursorRow_ && cursorColumn_ >= first && cursorColumn_ <= last) {
            for (int line = cursorFirst_; line < 16; ++line) {
                std::memset(frame + (y0 + top + line) * kScreenWidth + cursorColumn_ * kCellWidth, cursorColour_,
                            kCellWidth);
            }
        }
    }

private:
    // What the text puts into one cell: glyph pixels in the text colour or,
    // reversed, the cell in the colour with the glyph pixels showing the
    // graphics.
    struct TextSlice {
        const GlyphRows* glyph;
        int shift;  // 8: bits 15-8 of the glyph rows, 0: bits 7-0
        bool reverse;
        int x;
        std::uint64_t colour;  // the colour number in each byte
    };

    // False when the text shows nothing in the cell. The right half of a
    // double-byte character belongs to its trail cell.
    bool slice(int row, int column, TextSlice& out) const {
        const TextLayer& t = d_.text;
        const TextCell& cell = t.cell(row + 1, column + 1);
        const TextCell* owner = &cell;
        out.glyph = nullptr;
        out.shift = 8;
        if (cell.kind == CellKind::Single) {
            out.glyph = d_.fonts.halfWidth(cell.byte);
        } else if (cell.kind == CellKind::Lead) {
            // A lead byte in the last column or without its trail has no glyph; it then shows only
            // if reversed, as a filled cell.
            if (column + 1 < kTextColumns) {
                const TextCell& next = t.cell(row + 1, column + 2);
                if (next.kind == CellKind::Trail) out.glyph = d_.fonts.fullWidth(sjisToJis(cell.byte, next.byte));
            }
        } else {
            // A trail cell shows nothing unless a lead stands to its left. It takes the lead's
            // colour, blink and reverse, so both halves look alike whatever its own colour says.
            if (column == 0 || t.cell(row + 1, column).kind != CellKind::Lead) return false;
            owner = &t.cell(row + 1, column);
            out.glyph = d_.fonts.fullWidth(sjisToJis(owner->byte, cell.byte));
            out.shift = 0;
        }
        const int colour = owner->colour;
        // Attribute bits: 16 blinks, 8 reverses, the low three are the colour. A blinking cell's
        // text vanishes in the off phase, its reversed background too.
        if ((colour & 16) && !blinkOn_) return false;
        out.reverse = colour & 8;
        if (!out.reverse && (!out.glyph || (owner->kind == CellKind::Single && owner->byte == ' '))) return false;
        // Colour 7 is number 23, 0x17, and becomes 0x1717171717171717 for masking eight pixels at
        // once.
        out.colour = 0x0101010101010101ull * static_cast<std::uint64_t>(Frame::kTextColours + (colour & 7));
        out.x = column * kCellWidth;
        return true;
    }

    const Display& d_;
    bool blinkOn_;
    int rows_;
    const std::uint8_t* page_ = nullptr;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    int cursorFirst_ = 0;
    std::uint8_t cursorColour_ = 0;
};

void setColours(const Display& d, Frame& out) {
    for (int i = 0; i < 16; ++i) out.rgb[i] = paletteRgb(d.graphics.paletteCode(i));
    for (int i = 0; i < 8; ++i) out.rgb[Frame::kTextColours + i] = textRgb(i);
}

}  // namespace

std::uint32_t paletteRgb(std::uint16_t grb) {
    // Four bits per part, green highest. Multiplying by 17 spreads 0-15 over 0-255: 0xF80 has g
    // 15, r 8, b 0 and gives 0x88FF00.
    const std::uint32_t g = (grb >> 8) & 15, r = (grb >> 4) & 15, b = grb & 15;
    return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

std::uint32_t textRgb(int colour) {
    const int c = colour & 7;
    return ((c & 4) ? 0xFF0000u : 0) | ((c & 2) ? 0x00FF00u : 0) | ((c & 1) ? 0x0000FFu : 0);
}

void Display::compose(Frame& out, bool blinkOn) const {
    setColours(*this, out);
    const CellPainter painter(*this, blinkOn);
    for (int r = 0; r < text.rows(); ++r) painter.paint(out, r, 0, kTextColumns - 1);
}

// Has to follow the same rules as the CellPainter constructor, or update would miss a cursor
// change. Hidden cursors all compare equal, wherever they stand.
FrameComposer::Cursor FrameComposer::cursorNow(bool blinkOn) const {
    const TextLayer& t = display_.text;
    if (!t.cursorVisible() || !blinkOn) return {};
    return {true, t.cursorRow() - 1, (t.cursorColumn() > kTextColumns ? kTextColumns : t.cursorColumn()) - 1,
            t.cursorShape(), (t.colour() & 7) ? t.colour() & 7 : 7};
}

void FrameComposer::mark(int row, int column) {
    // A double-byte character spans its cell and a neighbour.
    for (int c = column - 1; c <= column + 1; ++c)
        if (c >= 0 && c < kTextColumns) dirty_[row][c] = true;
}

const std::vector<FrameRect>& FrameComposer::update(bool blinkOn) {
    changed_.clear();
    const TextLayer& text = display_.text;
    GraphicsPages& g = display_.graphics;
    const int rows = text.rows();
    const int h = textCellHeight(rows);
    std::array<std::uint16_t, 16> palette{};
    for (int i = 0; i < 16; ++i) palette[i] = g.paletteCode(i);
    const Cursor cursor = cursorNow(blinkOn);

    // A palette change leaves the pixel numbers alone but alters what they show as, so the whole
    // frame must be reported as changed.
    if (whole_ || rows != rows_ || g.displayPage() != page_ || palette != palette_) {
        for (auto& r : dirty_) r.fill(true);
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kTextColumns; ++c) {
                const TextCell& now = text.cell(r + 1, c + 1);
                if (!(now == cells_[r][c]) || (blinkOn != blinkOn_ && (now.colour & 16))) mark(r, c);
            }
        if (!(cursor == cursor_)) {
            if (cursor_.shown) dirty_[cursor_.row][cursor_.column] = true;
            if (cursor.shown) dirty_[cursor.row][cursor.column] = true;
        }
        const PageChanges& drawn = g.changes(g.displayPage());
        if (drawn.any) {
            for (int r = 0; r < rows; ++r) {
                // Starts as an empty span: if no line widens it, the loop below runs from 80 to 0
                // and marks nothing. Pixels 13 to 30 mark cells 1 to 3.
                int left = kScreenWidth, right = -1;
                for (int y = r * h; y < (r + 1) * h; ++y) {
                    left = std::min<int>(left, drawn.left[y]);
                    right = std::max<int>(right, drawn.right[y]);
                }
                for (int c = left / 8; c <= right / 8; ++c) dirty_[r][c] = true;
            }
        }
    }
    // The page not shown is composed whole when it comes to be shown.
    g.clearChanges();

    setColours(display_, frame_);
    const CellPainter painter(display_, blinkOn);
    for (int r = 0; r < rows; ++r) {
        int first = -1, last = -1;
        for (int c = 0; c < kTextColumns;) {
            if (!dirty_[r][c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end + 1 < kTextColumns && dirty_[r][end + 1]) ++end;
            painter.paint(frame_, r, c, end);
            if (first < 0) first = c;
            last = end;
            c = end + 1;
        }
        dirty_[r].fill(false);
        // One rectangle spans the row's first to last repainted cell, clean gaps included: runs
        // 3-5 and 10-11 give x 24 and width 72.
        if (first >= 0) changed_.push_back({first * 8, r * h, (last - first + 1) * 8, h});
        for (int c = 0; c < kTextColumns; ++c) cells_[r][c] = text.cell(r + 1, c + 1);
    }
    // A whole redraw marks rows beyond the current count too, which the loop above does not reach.
    for (int r = rows; r < kMaxTextRows; ++r) dirty_[r].fill(false);

    palette_ = palette;
    page_ = g.displayPage();
    rows_ = rows;
    cursor_ = cursor;
    blinkOn_ = blinkOn;
    whole_ = false;
    return changed_;
}

}  // namespace mabu
