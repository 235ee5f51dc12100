#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <stdexcept>
#include <string>

namespace mabu {
namespace {

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

Face openFace(FT_Library lib, const std::filesystem::path& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read font " + file.string());
    Face owned(face);
    if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0)
        throw std::runtime_error("font has no charmap: " + file.string());
    return owned;
}

// Renders one code into 16 rows with the cell top at baseline - 14.
bool renderGlyph(FT_Face face, unsigned long code, GlyphRows& rows) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    rows.fill(0);
    const int top = 14 - slot->bitmap_top;
    for (unsigned y = 0; y < bm.rows; ++y) {
        const int row = top + static_cast<int>(y);
        if (row < 0 || row >= 16) continue;
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
            const int col = slot->bitmap_left + static_cast<int>(x);
            if (col < 0 || col >= 16) continue;
            if (line[x / 8] & (0x80 >> (x % 8)))
                rows[row] |= static_cast<std::uint16_t>(0x8000 >> col);
        }
    }
    return true;
}

}  // namespace

Fonts::Fonts(const std::filesystem::path& folder) {
    half_.fill(-1);
    full_.fill(-1);
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("cannot start FreeType");
    Library lib(raw);

    Face half = openFace(lib.get(), folder / "shnm8x16r.pcf.gz");
    GlyphRows rows{};
    for (unsigned code = 0; code < 256; ++code) {
        if (!renderGlyph(half.get(), code, rows)) continue;
        half_[code] = static_cast<std::int32_t>(glyphs_.size());
        glyphs_.push_back(rows);
    }
    Face full = openFace(lib.get(), folder / "shnmk16.pcf.gz");
    for (unsigned row = 0; row < 94; ++row) {
        for (unsigned cell = 0; cell < 94; ++cell) {
            const unsigned long jis = ((row + 0x21) << 8) | (cell + 0x21);
            if (!renderGlyph(full.get(), jis, rows)) continue;
            full_[row * 94 + cell] = static_cast<std::int32_t>(glyphs_.size());
            glyphs_.push_back(rows);
        }
    }
}

const GlyphRows* Fonts::halfWidth(std::uint8_t code) const {
    const auto i = half_[code];
    return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
}

const GlyphRows* Fonts::fullWidth(std::uint16_t jis) const {
    const unsigned row = jis >> 8;
    const unsigned cell = jis & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return nullptr;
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
