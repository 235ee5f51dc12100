#pragma once
// The window program reads its fonts through a module of its own
// (mabu-fonts.so, beside mabu-pdf.so), let go as soon as the glyphs are
// cached: FreeType and the libraries it brings (libpng, zlib, Brotli), and
// libdeflate, which unpacks the files, would stay resident for the rest of a
// run that uses them only at start (the README's figures).
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/fonts.h"

namespace mabu::desktop {

// The module itself is missing or broken (the fonts may be there).
struct FontModuleMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fonts::load through the module, which is closed again before it returns
// (on Windows, where the font reader is linked in, Fonts::load itself).
// Throws what Fonts::load throws (std::runtime_error naming the font file),
// or FontModuleMissing.
void loadFontsThroughModule(Fonts& fonts, const std::filesystem::path& folder = defaultFontFolder());

// The module's entry, as the loader looks it up: false with the message in
// error when the fonts cannot be read.
using FontsEntry = bool (*)(const char* folder, std::size_t folderSize, Fonts* fonts, std::string* error);
inline constexpr const char* kFontsEntryName = "mabu_load_fonts";

}  // namespace mabu::desktop
