#pragma once
// A bitmap font in the X11 PCF format, read straight from its (unpacked)
// bytes: its glyph metrics, bitmaps and code table. A font library would
// do the same work, but brings about 1 MB of code and libraries into every
// start for fonts read once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/fonts.h"

namespace mabu {

class PcfFont {
public:
    // Keeps a view of bytes, which must outlive the font. Throws
    // std::runtime_error when they are not a PCF font it can read.
    explicit PcfFont(std::span<const unsigned char> bytes);

    // The glyph of a code (byte1 << 8 | byte2; a single-byte code is just
    // byte2) in 16 rows, the cell's top 14 pixels above the baseline; false
    // where the font has none.
    bool glyph(unsigned code, GlyphRows& rows) const;

private:
    struct Metrics {
        int left = 0;  // bearings from the origin, in pixels
        int right = 0;
        int ascent = 0;
        int descent = 0;
    };

    std::span<const unsigned char> bytes_;
    std::vector<Metrics> metrics_;
    std::vector<std::uint32_t> bitmapOffsets_;  // into bytes_, each glyph's first row
    std::uint32_t bitmapFormat_ = 0;
    std::size_t bitmapEnd_ = 0;
    int firstByte2_ = 0;
    int lastByte2_ = -1;
    int firstByte1_ = 0;
    int lastByte1_ = -1;
    std::vector<std::uint16_t> glyphIndex_;  // per code in the table; 0xFFFF: none
};

}  // namespace mabu
