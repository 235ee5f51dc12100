// Fonts::load: the font files read with FreeType. Not part of the window
// program itself but of its module mabu-fonts.so (font_module.h), which it
// lets go once the glyphs are cached; the other programs link it.
#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/file_bytes.h"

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

// The whole font file, unpacked when it is gzip-compressed. FreeType reads
// a compressed font through a stream that unpacks it again for every glyph
// it seeks to; unpacked once in memory (libdeflate: about twice as fast as
// zlib on whole buffers) the fonts load several times faster.
std::string fontBytes(const std::filesystem::path& file) {
    std::optional<std::string> packed = readFileBytes(file);
    if (!packed) throw std::runtime_error("cannot read font " + file.string());
    const auto* p = reinterpret_cast<const unsigned char*>(packed->data());
    const std::size_t n = packed->size();
    if (n < 18 || p[0] != 0x1F || p[1] != 0x8B) return std::move(*packed);
    struct DecompressorFree {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> unpacker(libdeflate_alloc_decompressor());
    if (!unpacker) throw std::runtime_error("cannot unpack font " + file.string());
    // The gzip trailer holds the unpacked size (modulo 4 GiB); grow if it lies.
    std::size_t room = p[n - 4] | p[n - 3] << 8 | p[n - 2] << 16 | std::size_t{p[n - 1]} << 24;
    room = std::clamp<std::size_t>(room, 1024, std::size_t{64} << 20);
    for (;;) {
        std::string out(room, '\0');
        std::size_t size = 0;
        const libdeflate_result r = libdeflate_gzip_decompress(unpacker.get(), p, n, out.data(), room, &size);
        if (r == LIBDEFLATE_SUCCESS) {
            out.resize(size);
            return out;
        }
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE || room >= (std::size_t{64} << 20))
            throw std::runtime_error("cannot unpack font " + file.string());
        room *= 2;
    }
}

// bytes must outlive the face.
Face openFace(FT_Library lib, const std::filesystem::path& file, const std::string& bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                           &face) != 0)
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
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    const int top = 14 - slot->bitmap_top;
    const int left = slot->bitmap_left;
    const unsigned bytesPerRow = (bm.width + 7) / 8;
    for (unsigned y = 0; y < bm.rows; ++y) {
        const int row = top + static_cast<int>(y);
        if (row < 0 || row >= 16) continue;
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        // The first 24 pixels of the row, leftmost in bit 23; pixels past
        // the width are zero in a mono bitmap.
        std::uint32_t bits = 0;
        for (unsigned b = 0; b < 3; ++b) bits = bits << 8 | (b < bytesPerRow ? line[b] : 0u);
        const std::uint32_t placed = left >= 0 ? bits >> (8 + left) : bits << -left >> 8;
        rows[row] = static_cast<std::uint16_t>(placed & 0xFFFF);
    }
    return true;
}

}  // namespace

Fonts::Fonts(const std::filesystem::path& folder) { load(folder); }

void Fonts::load(const std::filesystem::path& folder) {
    clear();
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("cannot start FreeType");
    Library lib(raw);

    glyphs_.reserve(7200);
    const std::filesystem::path halfFile = folder / "shnm8x16r.pcf.gz";
    const std::string halfBytes = fontBytes(halfFile);
    Face half = openFace(lib.get(), halfFile, halfBytes);
    GlyphRows rows{};
    for (unsigned code = 0; code < 256; ++code) {
        if (!renderGlyph(half.get(), code, rows)) continue;
        half_[code] = static_cast<std::int16_t>(glyphs_.size());
        glyphs_.push_back(rows);
    }
    const std::filesystem::path fullFile = folder / "shnmk16.pcf.gz";
    const std::string fullBytes = fontBytes(fullFile);
    Face full = openFace(lib.get(), fullFile, fullBytes);
    for (unsigned row = 0; row < 94; ++row) {
        for (unsigned cell = 0; cell < 94; ++cell) {
            const unsigned long jis = ((row + 0x21) << 8) | (cell + 0x21);
            if (!renderGlyph(full.get(), jis, rows)) continue;
            full_[row * 94 + cell] = static_cast<std::int16_t>(glyphs_.size());
            glyphs_.push_back(rows);
        }
    }
}

}  // namespace mabu
