#include "platform/fonts.h"

#include <libdeflate.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/pcf_font.h"

namespace mabu {
namespace {

// The whole font file, unpacked when it is gzip-compressed (libdeflate:
// about twice as fast as zlib on whole buffers).
struct FontBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

FontBytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read font " + file.string());
    FontBytes bytes;
    bytes.size = static_cast<std::size_t>(in.tellg());
    bytes.data = std::make_unique_for_overwrite<unsigned char[]>(bytes.size);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data.get()), static_cast<std::streamsize>(bytes.size)))
        throw std::runtime_error("cannot read font " + file.string());
    return bytes;
}

FontBytes fontBytes(const std::filesystem::path& file) {
    FontBytes packed = readFile(file);
    const unsigned char* p = packed.data.get();
    const std::size_t n = packed.size;
    if (n < 18 || p[0] != 0x1F || p[1] != 0x8B) return packed;
    struct DecompressorFree {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> unpacker(libdeflate_alloc_decompressor());
    if (!unpacker) throw std::runtime_error("cannot unpack font " + file.string());
    // The gzip trailer holds the unpacked size (modulo 4 GiB); grow if it lies.
    std::size_t room = p[n - 4] | p[n - 3] << 8 | p[n - 2] << 16 | std::size_t{p[n - 1]} << 24;
    room = std::clamp<std::size_t>(room, 1024, std::size_t{64} << 20);
    for (;;) {
        FontBytes out{std::make_unique_for_overwrite<unsigned char[]>(room), 0};
        const libdeflate_result r = libdeflate_gzip_decompress(unpacker.get(), p, n, out.data.get(), room, &out.size);
        if (r == LIBDEFLATE_SUCCESS) return out;
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE || room >= (std::size_t{64} << 20))
            throw std::runtime_error("cannot unpack font " + file.string());
        room *= 2;
    }
}

// bytes must outlive the font.
PcfFont openFont(const std::filesystem::path& file, const FontBytes& bytes) {
    try {
        return PcfFont({bytes.data.get(), bytes.size});
    } catch (const std::runtime_error&) {
        throw std::runtime_error("cannot read font " + file.string());
    }
}

}  // namespace

Fonts::Fonts(const std::filesystem::path& folder) { load(folder); }

void Fonts::clear() {
    glyphs_.clear();
    half_.fill(-1);
    full_.fill(-1);
}

void Fonts::load(const std::filesystem::path& folder) {
    clear();
    glyphs_.reserve(7200);
    const std::filesystem::path halfFile = folder / "shnm8x16r.pcf.gz";
    const FontBytes halfBytes = fontBytes(halfFile);
    const PcfFont half = openFont(halfFile, halfBytes);
    GlyphRows rows{};
    for (unsigned code = 0; code < 256; ++code) {
        if (!half.glyph(code, rows)) continue;
        half_[code] = static_cast<std::int16_t>(glyphs_.size());
        glyphs_.push_back(rows);
    }
    const std::filesystem::path fullFile = folder / "shnmk16.pcf.gz";
    const FontBytes fullBytes = fontBytes(fullFile);
    const PcfFont full = openFont(fullFile, fullBytes);
    for (unsigned row = 0; row < 94; ++row) {
        for (unsigned cell = 0; cell < 94; ++cell) {
            const unsigned jis = ((row + 0x21) << 8) | (cell + 0x21);
            if (!full.glyph(jis, rows)) continue;
            full_[row * 94 + cell] = static_cast<std::int16_t>(glyphs_.size());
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
