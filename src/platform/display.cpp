#include "platform/display.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace mabu {
namespace {

constexpr int kCellWidth = 8;

// The pixel masks of a byte of glyph bits, leftmost pixel first, in two
// halves of four.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
struct BitMasks {
    BitMasks() {
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < kCellWidth; ++i) m[bits][i / 4][i % 4] = (bits & (0x80 >> i)) ? 0xFFFFFFFFu : 0u;
    }
    Pixels4 m[256][2];
};
const BitMasks& bitMasks() {
    static const BitMasks masks;
    return masks;
}

// A palette lookup of one run of a scanline: attributes to 0x00RRGGBB.
struct RowLookup {
    explicit RowLookup(const std::array<std::uint32_t, 16>& rgb) {
        for (int a = 0; a < 16; ++a) {
            for (int b = 0; b < 16; ++b) {
                const std::uint32_t two[2] = {rgb[a], rgb[b]};
                std::memcpy(&pairs[a | b << 4], two, sizeof two);
            }
            blue[a] = static_cast<std::uint8_t>(rgb[a]);
            green[a] = static_cast<std::uint8_t>(rgb[a] >> 8);
            red[a] = static_cast<std::uint8_t>(rgb[a] >> 16);
        }
    }
    // n is even.
    void operator()(const std::uint8_t* src, std::uint32_t* dst, int n) const {
        int i = wide(src, dst, n);
        for (; i < n; i += 2) std::memcpy(dst + i, &pairs[src[i] | src[i + 1] << 4], 8);
    }

    std::array<std::uint64_t, 256> pairs{};  // two pixels per 4-bit pair
    alignas(16) std::uint8_t blue[16]{};
    alignas(16) std::uint8_t green[16]{};
    alignas(16) std::uint8_t red[16]{};

private:
    // Sixteen pixels at a time where a byte shuffle does the lookup: each
    // colour byte is one table lookup of the 16 attributes. Returns how many
    // pixels it did.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    __attribute__((target_clones("ssse3", "default"))) int wide(const std::uint8_t* src, std::uint32_t* dst,
                                                                 int n) const {
        Bytes tb, tg, tr;
        std::memcpy(&tb, blue, 16);
        std::memcpy(&tg, green, 16);
        std::memcpy(&tr, red, 16);
        const Bytes zero{};
        const Bytes low{0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
        const Bytes high{8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31};
        const Bytes low2{0, 1, 16, 17, 2, 3, 18, 19, 4, 5, 20, 21, 6, 7, 22, 23};
        const Bytes high2{8, 9, 24, 25, 10, 11, 26, 27, 12, 13, 28, 29, 14, 15, 30, 31};
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            Bytes idx;
            std::memcpy(&idx, src + i, 16);
            const Bytes b = __builtin_shuffle(tb, idx), g = __builtin_shuffle(tg, idx);
            const Bytes r = __builtin_shuffle(tr, idx);
            const Bytes bg0 = __builtin_shuffle(b, g, low), bg1 = __builtin_shuffle(b, g, high);
            const Bytes r0 = __builtin_shuffle(r, zero, low), r1 = __builtin_shuffle(r, zero, high);
            // Little-endian 0x00RRGGBB: bytes blue, green, red, 0.
            const Bytes px[4] = {__builtin_shuffle(bg0, r0, low2), __builtin_shuffle(bg0, r0, high2),
                                 __builtin_shuffle(bg1, r1, low2), __builtin_shuffle(bg1, r1, high2)};
            std::memcpy(dst + i, px, sizeof px);
        }
        return i;
    }
#else
    int wide(const std::uint8_t*, std::uint32_t*, int) const { return 0; }
#endif
};

// Paints runs of text cells into the frame: the displayed page under
// them, the text, the cursor.
class CellPainter {
public:
    CellPainter(const Display& d, bool blinkOn)
        : d_(d), blinkOn_(blinkOn), rows_(d.text.rows()), lookup_(palette(d)) {
        page_ = d.graphics.page(d.graphics.displayPage()).data();
        const TextLayer& t = d.text;
        if (t.cursorVisible() && blinkOn) {
            cursorRow_ = t.cursorRow() - 1;
            cursorColumn_ = (t.cursorColumn() > kTextColumns ? kTextColumns : t.cursorColumn()) - 1;
            cursorFirst_ = t.cursorShape() == CursorShape::Bar ? 13 : 0;
            cursorRgb_ = textRgb((t.colour() & 7) ? t.colour() : 7);
        }
    }

    // Cells first..last of a row, counted from 0: scanline by scanline,
    // the graphics and then the text, while the line is in the cache.
    void paint(Frame& out, int row, int first, int last) const {
        const int h = textCellHeight(rows_);
        const int top = textGlyphTop(rows_);
        const int y0 = row * h;
        std::array<TextSlice, kTextColumns> slices;
        int n = 0;
        for (int c = first; c <= last; ++c)
            if (slice(row, c, slices[n])) ++n;
        std::uint32_t* frame = out.pixels.data();
        const int x0 = first * kCellWidth;
        for (int y = y0; y < y0 + h; ++y) {
            std::uint32_t* line = frame + y * kScreenWidth;
            lookup_(page_ + y * kScreenWidth + x0, line + x0, (last - first + 1) * kCellWidth);
            const int glyphLine = y - y0 - top;
            const bool inGlyph = glyphLine >= 0 && glyphLine < 16;
            for (int k = 0; k < n; ++k) {
                const TextSlice& t = slices[k];
                unsigned bits = t.glyph && inGlyph ? ((*t.glyph)[glyphLine] >> t.shift) & 0xFF : 0;
                if (t.reverse) bits = ~bits & 0xFF;
                if (bits == 0) continue;
                std::uint32_t* dst = line + t.x;
                for (int half = 0; half < 2; ++half) {
                    const Pixels4 m = masks_.m[bits][half];
                    Pixels4 px;
                    std::memcpy(&px, dst + 4 * half, sizeof px);
                    px = (px & ~m) | (t.colour & m);
                    std::memcpy(dst + 4 * half, &px, sizeof px);
                }
            }
        }
        if (row == cursorRow_ && cursorColumn_ >= first && cursorColumn_ <= last) {
            for (int line = cursorFirst_; line < 16; ++line) {
                std::uint32_t* dst = frame + (y0 + top + line) * kScreenWidth + cursorColumn_ * kCellWidth;
                for (int i = 0; i < kCellWidth; ++i) dst[i] = cursorRgb_;
            }
        }
    }

private:
    // What the text puts into one cell: glyph pixels in the text colour or,
    // reversed, the cell in the colour with the glyph pixels showing the
    // graphics.
    struct TextSlice {
        const GlyphRows* glyph = nullptr;
        int shift = 8;  // 8: bits 15-8 of the glyph rows, 0: bits 7-0
        bool reverse = false;
        int x = 0;
        Pixels4 colour{};
    };

    static std::array<std::uint32_t, 16> palette(const Display& d) {
        std::array<std::uint32_t, 16> rgb{};
        for (int i = 0; i < 16; ++i) rgb[i] = paletteRgb(d.graphics.paletteCode(i));
        return rgb;
    }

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
            if (column + 1 < kTextColumns) {
                const TextCell& next = t.cell(row + 1, column + 2);
                if (next.kind == CellKind::Trail) out.glyph = d_.fonts.fullWidth(sjisToJis(cell.byte, next.byte));
            }
        } else {
            if (column == 0 || t.cell(row + 1, column).kind != CellKind::Lead) return false;
            owner = &t.cell(row + 1, column);
            out.glyph = d_.fonts.fullWidth(sjisToJis(owner->byte, cell.byte));
            out.shift = 0;
        }
        const int colour = owner->colour;
        if ((colour & 16) && !blinkOn_) return false;
        out.reverse = colour & 8;
        if (!out.reverse && (!out.glyph || (owner->kind == CellKind::Single && owner->byte == ' '))) return false;
        const std::uint32_t rgb = textRgb(colour);
        out.colour = Pixels4{rgb, rgb, rgb, rgb};
        out.x = column * kCellWidth;
        return true;
    }

    const Display& d_;
    bool blinkOn_;
    int rows_;
    RowLookup lookup_;
    const BitMasks& masks_ = bitMasks();
    const std::uint8_t* page_ = nullptr;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    int cursorFirst_ = 0;
    std::uint32_t cursorRgb_ = 0;
};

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
    const CellPainter painter(*this, blinkOn);
    for (int r = 0; r < text.rows(); ++r) painter.paint(out, r, 0, kTextColumns - 1);
}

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
        if (first >= 0) changed_.push_back({first * 8, r * h, (last - first + 1) * 8, h});
        for (int c = 0; c < kTextColumns; ++c) cells_[r][c] = text.cell(r + 1, c + 1);
    }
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
