/*
 * Parses a PCF font once and then draws single glyphs from it into a cell of 16 by 16 pixels. The
 * constructor finds three tables through the file's directory, checks the counts, offsets and
 * indices they hold, and keeps them in a form that glyph() can index directly. Bitmaps are not
 * copied: glyph() reads them from the caller's bytes, undoing the font's row padding, byte order
 * and bit order for each row. Broken structure ends in an exception while loading, whereas a code
 * without a glyph just gives false.
 */
#include "platform/pcf_font.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace mabu {
namespace {

// Table types and format bits of the PCF format.
constexpr std::uint32_t kMetricsTable = 1u << 2;
constexpr std::uint32_t kBitmapsTable = 1u << 3;
constexpr std::uint32_t kEncodingsTable = 1u << 5;
constexpr std::uint32_t kCompressedMetrics = 0x100;
constexpr std::uint32_t kFormatKindMask = 0xFFFFFF00;
constexpr std::uint32_t kMostSignificantByteFirst = 1u << 2;
constexpr std::uint32_t kMostSignificantBitFirst = 1u << 3;
// Works as a marker because metrics_ holds at most 0xFFFF glyphs, whose highest index is 0xFFFE.
constexpr std::uint16_t kNoGlyph = 0xFFFF;

[[noreturn]] void unreadable() { throw std::runtime_error("not a PCF font it can read"); }

// Bounds-checked reads in the byte order of a table's format.
class Reader {
public:
    Reader(std::span<const unsigned char> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::uint32_t u32LittleEndian() { return take(4, false); }
    std::uint32_t u32(std::uint32_t format) { return take(4, format & kMostSignificantByteFirst); }
    std::uint16_t u16(std::uint32_t format) {
        return static_cast<std::uint16_t>(take(2, format & kMostSignificantByteFirst));
    }
    // The cast to 16 signed bits restores the sign: 0xFFFE becomes -2.
    int i16(std::uint32_t format) { return static_cast<std::int16_t>(u16(format)); }
    int u8() { return static_cast<int>(take(1, false)); }
    std::size_t at() const { return at_; }

private:
    std::uint32_t take(std::size_t n, bool bigEndian) {
        // The position is compared first, so the subtraction cannot wrap around when a table's
        // offset lies past the end of the bytes.
        if (at_ > bytes_.size() || bytes_.size() - at_ < n) unreadable();
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t b = bytes_[at_ + i];
            // Bytes 12 34 give 0x1234 when big-endian and 0x3412 when little-endian.
            v |= bigEndian ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        at_ += n;
        return v;
    }

    std::span<const unsigned char> bytes_;
    std::size_t at_;
};

constexpr std::array<std::uint32_t, 3> kTablesRead{kMetricsTable, kBitmapsTable, kEncodingsTable};

// Start of each wanted table, in the order of kTablesRead; an entry stays empty when the directory
// does not list that type.
struct TablePlaces {
    std::array<std::optional<std::size_t>, kTablesRead.size()> offsets;

    // A reader at the table's start, past its format (which it repeats).
    Reader open(std::span<const unsigned char> bytes, std::uint32_t type, std::uint32_t& format) const {
        const auto i = static_cast<std::size_t>(std::find(kTablesRead.begin(), kTablesRead.end(), type) -
                                                kTablesRead.begin());
        if (i == kTablesRead.size() || !offsets[i]) unreadable();
        Reader r(bytes, *offsets[i]);
        // The format word is little-endian in every table, since it is what tells the byte order
        // of the fields after it.
        format = r.u32LittleEndian();
        return r;
    }
};

// Mirrors a byte by swapping its halves, then pairs, then neighbouring bits: 0x01 goes to 0x10,
// 0x40 and finally 0x80.
unsigned char reversedBits(unsigned char b) {
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

PcfFont::PcfFont(std::span<const unsigned char> bytes) : bytes_(bytes) {
    Reader header(bytes, 0);
    if (header.u32LittleEndian() != 0x70636601) unreadable();  // "\1fcp"
    const std::uint32_t count = header.u32LittleEndian();
    // Bounds the directory loop before a damaged count can drive it.
    if (count > 64) unreadable();
    TablePlaces tables;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t type = header.u32LittleEndian();
        header.u32LittleEndian();  // format
        header.u32LittleEndian();  // size
        const std::uint32_t offset = header.u32LittleEndian();
        // Other table types are passed over; if a type is listed twice, the later entry wins.
        for (std::size_t w = 0; w < kTablesRead.size(); ++w)
            if (type == kTablesRead[w]) tables.offsets[w] = offset;
    }

    std::uint32_t format = 0;
    Reader m = tables.open(bytes, kMetricsTable, format);
    // Compressed metrics are five single bytes per glyph, each stored with 0x80 added so that 0x7E
    // means -2. The plain form has six 16-bit fields. Fields not kept must still be read, or the
    // next glyph would start at the wrong byte.
    if ((format & kFormatKindMask) == kCompressedMetrics) {
        metrics_.resize(m.u16(format));
        for (Metrics& g : metrics_) {
            g.left = m.u8() - 0x80;
            g.right = m.u8() - 0x80;
            m.u8();  // width
            g.ascent = m.u8() - 0x80;
            g.descent = m.u8() - 0x80;
        }
    } else if ((format & kFormatKindMask) == 0) {
        const std::uint32_t n = m.u32(format);
        // Keeps glyph indices within 16 bits, and bounds the allocation below.
        if (n > 0xFFFF) unreadable();
        metrics_.resize(n);
        for (Metrics& g : metrics_) {
            g.left = m.i16(format);
            g.right = m.i16(format);
            m.i16(format);  // width
            g.ascent = m.i16(format);
            g.descent = m.i16(format);
            m.i16(format);  // attributes
        }
    } else {
        unreadable();
    }

    Reader b = tables.open(bytes, kBitmapsTable, bitmapFormat_);
    const std::uint32_t glyphs = b.u32(bitmapFormat_);
    // One glyph index serves both metrics_ and bitmapOffsets_, so the two must be equally long.
    if (glyphs != metrics_.size()) unreadable();
    std::vector<std::uint32_t> offsets(glyphs);
    for (std::uint32_t& o : offsets) o = b.u32(bitmapFormat_);
    std::array<std::uint32_t, 4> sizes{};
    for (std::uint32_t& s : sizes) s = b.u32(bitmapFormat_);
    const std::size_t start = b.at();
    // The table gives the bitmap size for each of the four row paddings; the low two format bits
    // tell which one the data uses. A value of 2 means 4-byte padding and picks sizes[2].
    const std::uint32_t size = sizes[bitmapFormat_ & 3];
    if (start > bytes.size() || bytes.size() - start < size) unreadable();
    bitmapEnd_ = start + size;
    bitmapOffsets_.reserve(glyphs);
    for (std::uint32_t o : offsets) {
        // An offset equal to the size is accepted, as a glyph without pixels may sit at the very
        // end. With this check glyph() can subtract the offset from bitmapEnd_ without wrapping.
        if (o > size) unreadable();
        bitmapOffsets_.push_back(static_cast<std::uint32_t>(start + o));
    }

    Reader e = tables.open(bytes, kEncodingsTable, format);
    firstByte2_ = e.i16(format);
    lastByte2_ = e.i16(format);
    firstByte1_ = e.i16(format);
    lastByte1_ = e.i16(format);
    e.i16(format);  // the default character
    if (firstByte2_ < 0 || lastByte2_ > 255 || firstByte1_ < 0 || lastByte1_ > 255) unreadable();
    // A reversed range counts as zero columns or rows, leaving the index empty; the range test in
    // glyph() then refuses each code before any lookup.
    const int columns = std::max(0, lastByte2_ - firstByte2_ + 1);
    const int rows = std::max(0, lastByte1_ - firstByte1_ + 1);
    glyphIndex_.resize(static_cast<std::size_t>(columns * rows));
    for (std::uint16_t& i : glyphIndex_) {
        i = e.u16(format);
        // An index beyond the metrics is turned into "no glyph" here, so glyph() needs no check of
        // its own.
        if (i != kNoGlyph && i >= metrics_.size()) i = kNoGlyph;
    }
}

bool PcfFont::glyph(unsigned code, GlyphRows& rows) const {
    const int byte1 = static_cast<int>(code >> 8 & 0xFF);
    const int byte2 = static_cast<int>(code & 0xFF);
    if (code > 0xFFFF || byte1 < firstByte1_ || byte1 > lastByte1_ || byte2 < firstByte2_ || byte2 > lastByte2_)
        return false;
    // The index runs row by row, byte1 choosing the row. With both first bytes 0x21 and lastByte2_
    // 0x7E a row has 94 slots, so code 0x2421 lands in slot 3 * 94 + 0 = 282.
    const std::size_t slot = static_cast<std::size_t>((byte1 - firstByte1_) * (lastByte2_ - firstByte2_ + 1) +
                                                      (byte2 - firstByte2_));
    const std::uint16_t index = glyphIndex_[slot];
    if (index == kNoGlyph) return false;
    const Metrics& g = metrics_[index];
    rows.fill(0);
    const int width = g.right - g.left;
    const int height = g.ascent + g.descent;
    // A glyph without pixels, such as a space, exists all the same: the caller gets blank rows and
    // true.
    if (width <= 0 || height <= 0) return true;
    // Rows are padded to 1, 2, 4 or 8 bytes and stored in units of 1, 2 or
    // 4 bytes, whose byte order may differ from the bit order.
    const std::size_t pad = std::size_t{1} << (bitmapFormat_ & 3);
    const std::size_t unit = std::size_t{1} << (bitmapFormat_ >> 4 & 3);
    // Rounds the width up to whole padding units: 9 pixels with 4-byte padding give 40 / 32 * 4 =
    // 4 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 8 * pad - 1) / (8 * pad) * pad;
    const bool msbFirst = bitmapFormat_ & kMostSignificantBitFirst;
    const bool swapUnits = static_cast<bool>(bitmapFormat_ & kMostSignificantByteFirst) != msbFirst && unit > 1;
    const std::size_t first = bitmapOffsets_[index];
    const std::size_t total = rowBytes * static_cast<std::size_t>(height);
    if (bitmapEnd_ - first < total) return false;
    // Where the k-th byte of the glyph's bitmap (in bit order) is stored.
    const auto stored = [&](std::size_t k) {
        // Mirrors the position inside its unit: with 4-byte units, byte 1 is found at 2. An
        // incomplete unit at the end is left as it is, which keeps the index below total.
        return swapUnits && k / unit * unit + unit <= total ? k / unit * unit + (unit - 1 - k % unit) : k;
    };
    // The baseline lies under row 13. An ascent of 12 starts the glyph in row 2; an ascent of 16
    // starts it at -2, and its first two rows are cut off.
    const int top = 14 - g.ascent;
    for (int y = 0; y < height; ++y) {
        const int row = top + y;
        if (row < 0 || row >= 16) continue;
        const std::size_t line = rowBytes * static_cast<std::size_t>(y);
        // The first 24 pixels of the row, leftmost in bit 23; pixels past
        // the width are zero in the font's bitmap.
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            unsigned char byte = 0;
            if (k < rowBytes) {
                byte = bytes_[first + stored(line + k)];
                if (!msbFirst) byte = reversedBits(byte);
            }
            bits = bits << 8 | byte;
        }
        // A bearing that puts every pixel outside the 16 leaves the row blank.
        if (g.left >= 16 || g.left <= -24) continue;
        // Moves bit 23 to bit 15, the cell's left edge, then shifts by the bearing. With left 2
        // the first pixel lands in bit 13; with left -3 the first three pass above bit 15 and the
        // mask drops them. The test above also keeps both shifts below 32.
        const std::uint32_t placed = g.left >= 0 ? bits >> (8 + g.left) : bits << -g.left >> 8;
        rows[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(placed & 0xFFFF);
    }
    return true;
}

}  // namespace mabu
