#pragma once
// The 8x16 (JIS X 0201) and 16x16 (JIS X 0208) bitmap glyphs, read once from
// the installed Shinonome fonts into a compact cache of one bit per pixel
// (about 230 KB for the 7,100 glyphs); the font files and FreeType are let
// go once it is filled. load() is in font_files.cpp, which the window
// program has as a module (desktop/font_module.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace mabu {

// The folder the fonts are read from: MABU_FONT_DIR as built, or where it
// is relative (Windows: share/fonts), that folder under the one above the
// running program's (bin\..\share\fonts), wherever it was installed.
std::filesystem::path defaultFontFolder();

// 16 rows; bit 15 of a row is the leftmost pixel. Half-width glyphs use bits 15-8.
using GlyphRows = std::array<std::uint16_t, 16>;

class Fonts {
public:
    // Loads shnm8x16r and shnmk16 from the folder; throws std::runtime_error
    // naming the file when a font cannot be read.
    explicit Fonts(const std::filesystem::path& folder = defaultFontFolder());

    // No glyphs until load: for reading the fonts on another thread while
    // the window opens. Nothing may look at the glyphs meanwhile.
    struct Later {};
    explicit Fonts(Later) { clear(); }
    void load(const std::filesystem::path& folder = defaultFontFolder());

    // The glyph of a single-byte code, or nullptr where the font has none.
    const GlyphRows* halfWidth(std::uint8_t code) const;
    // The glyph of a JIS X 0208 code (row << 8 | cell), or nullptr.
    const GlyphRows* fullWidth(std::uint16_t jis) const;

    std::size_t halfWidthCount() const;
    std::size_t fullWidthCount() const;

private:
    void clear();

    std::vector<GlyphRows> glyphs_;
    std::array<std::int16_t, 256> half_{};
    std::array<std::int16_t, 94 * 94> full_{};
};

}  // namespace mabu
