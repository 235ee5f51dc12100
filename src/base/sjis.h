#pragma once
// Shift-JIS byte classes and the arithmetic mapping to JIS X 0208 codes.
#include <cstdint>
#include <string_view>

namespace mabu {

// A byte 81h-9Fh or E0h-FCh starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Byte length of the character starting at text[i]: 2 for a lead byte
// followed by another byte, else 1 (a lone trailing lead byte counts as one).
constexpr std::size_t charLength(std::string_view text, std::size_t i) {
    return (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// JIS X 0208 code (row byte << 8 | cell byte, each 21h-7Eh) of a Shift-JIS
// pair. Pairs outside the arithmetic range still map to some code; the font
// simply has no glyph for them.
constexpr std::uint16_t sjisToJis(unsigned char lead, unsigned char trail) {
    int hi = lead;
    int lo = trail;
    hi -= (hi >= 0xE0) ? 0xB0 : 0x70;  // row pair index
    hi <<= 1;
    if (lo >= 0x9F) {
        lo -= 0x7E;
    } else {
        hi -= 1;
        lo -= (lo >= 0x80) ? 0x20 : 0x1F;
    }
    return static_cast<std::uint16_t>(((hi & 0xFF) << 8) | (lo & 0xFF));
}

// Number of characters (a double-byte character counting once).
constexpr std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i)) ++n;
    return n;
}

}  // namespace mabu
