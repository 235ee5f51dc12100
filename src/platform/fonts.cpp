/*
 * Looks glyphs up through two index tables into one shared glyph list, where -1 marks a code
 * without a glyph. load calls clear before it refills them, so a pointer handed out here must not
 * be kept across another load.
 */
#include "platform/fonts.h"

#include "platform/files.h"

namespace mabu {

std::filesystem::path defaultFontFolder() {
    const std::filesystem::path built = MABU_FONT_DIR;
    if (built.is_absolute()) return built;
    const std::filesystem::path self = sys::runningProgram();
    return self.empty() ? built : self.parent_path().parent_path() / built;
}

void Fonts::clear() {
    glyphs_.clear();
    half_.fill(-1);
    full_.fill(-1);
}

const GlyphRows* Fonts::halfWidth(std::uint8_t code) const {
    const auto i = half_[code];
    return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
}

const GlyphRows* Fonts::fullWidth(std::uint16_t jis) const {
    const unsigned row = jis >> 8;
    const unsigned cell = jis & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return nullptr;
    // 0x2121 gives index 0 and 0x7E7E gives 93 * 94 + 93 = 8835, the last entry.
    const auto i = full_[(row - 0x21) * 94 + (cell - 0x21)];
    return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
}

std::size_t Fonts::halfWidthCount() const {
    std::size_t n = 0;
    for (auto i : half_) n += i >= 0;
    return n;
}

std::size_t Fonts::fullWidthCount() const {
    std::size_t n = 0;
    for (auto i : full_) n += i >= 0;
    return n;
}

}  // namespace mabu
