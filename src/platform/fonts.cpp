#include "platform/fonts.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/file_bytes.h"
#include "platform/pcf_font.h"

namespace mabu {
namespace {

// The whole font file, unpacked when it is gzip-compressed (libdeflate:
// about twice as fast as zlib on whole buffers).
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

// bytes must outlive the font.
PcfFont openFont(const std::filesystem::path& file, const std::string& bytes) {
    try {
        return PcfFont({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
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
    const std::string halfBytes = fontBytes(halfFile);
    const PcfFont half = openFont(halfFile, halfBytes);
    GlyphRows rows{};
    for (unsigned code = 0; code < 256; ++code) {
        if (!half.glyph(code, rows)) continue;
        half_[code] = static_cast<std::int16_t>(glyphs_.size());
        glyphs_.push_back(rows);
    }
    const std::filesystem::path fullFile = folder / "shnmk16.pcf.gz";
    const std::string fullBytes = fontBytes(fullFile);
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
