/*
 * Writes a frame as an RGB PNG, and a text layer as UTF-8 text or as a table of colour codes. Each
 * writer first builds its whole content in a string and then hands it to writeText, the one place
 * that opens a file. screenText and colourCodes can also be used alone, without a file.
 */
#include "platform/headless/snapshots.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/encoding.h"
#include "base/sjis.h"

namespace mabu::headless {
namespace {

// The PNG is made in memory and written as a file's bytes: the stream
// takes a path on every system (UTF-16 names on Windows).
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flushNothing(png_structp) {}

// Binary mode keeps line ends and PNG bytes unchanged. A failed open leaves the stream in a failed
// state, so the single test after the flush reports that as well as a failed write.
void writeText(const std::string& text, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void writePng(const Frame& frame, const std::filesystem::path& file) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot start PNG writer");
    }
    std::vector<png_byte> row(kScreenWidth * 3);
    // libpng reports an error by jumping back to this point, where setjmp then gives a nonzero
    // value. The row buffer is made before it, so that no jump passes over its destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t p = frame.at(x, y);
            // A pixel has red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the cast
            // drops the higher bits. 0x112233 becomes 0x11, 0x22, 0x33.
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    writeText(bytes, file);
}

std::string screenText(const TextLayer& text) {
    std::string out;
    for (int r = 1; r <= text.rows(); ++r) {
        const std::string bytes = text.rowText(r);
        // Characters without a UTF-8 form must still take their columns.
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t n = charLength(bytes, i);
            const std::string u = sjisToUtf8(std::string_view(bytes).substr(i, n));
            // "?" from the conversion stands for no UTF-8 form unless the source byte is itself
            // '?'. A double-byte character without one becomes two spaces, so what follows keeps
            // its column.
            out += (u == "?" && bytes[i] != '?') ? std::string(n, ' ') : u;
            i += n;
        }
        out += '\n';
    }
    return out;
}

void writeScreenText(const TextLayer& text, const std::filesystem::path& file) {
    writeText(screenText(text), file);
}

std::string colourCodes(const TextLayer& text) {
    std::string out;
    char buf[4];
    for (int r = 1; r <= text.rows(); ++r) {
        for (int c = 1; c <= kTextColumns; ++c) {
            std::snprintf(buf, sizeof buf, "%02d", text.cell(r, c).colour);
            if (c > 1) out += ' ';
            out += buf;
        }
        out += '\n';
    }
    return out;
}

void writeColourCodes(const TextLayer& text, const std::filesystem::path& file) {
    writeText(colourCodes(text), file);
}

}  // namespace mabu::headless
