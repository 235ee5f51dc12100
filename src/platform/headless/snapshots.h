#pragma once
// Files a script run leaves behind: the displayed image and the text layer.
#include <filesystem>
#include <string>

#include "platform/display.h"

namespace mabu::headless {

// Throws std::runtime_error naming the file when it cannot be written.
void writePng(const Frame& frame, const std::filesystem::path& file);
// One UTF-8 line per text row, each exactly 80 columns wide.
std::string screenText(const TextLayer& text);
void writeScreenText(const TextLayer& text, const std::filesystem::path& file);
// One line per text row: the 80 colour codes as two-digit decimals.
std::string colourCodes(const TextLayer& text);
void writeColourCodes(const TextLayer& text, const std::filesystem::path& file);

}  // namespace mabu::headless
