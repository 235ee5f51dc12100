#pragma once
// Character arithmetic on a Shift-JIS field buffer: bytes are stored, but the
// cursor and every edit move by whole characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace mabu {

// The text padded with spaces and cut to width bytes; a double-byte
// character split by the cut becomes one space.
std::string fieldBuffer(std::string_view text, std::size_t width);

// Byte offset of the last character that starts before offset limit
// (0 when there is none).
std::size_t lastCharStartBefore(std::string_view text, std::size_t limit);

// Byte length of the text without its trailing ASCII and full-width spaces.
std::size_t trimmedLength(std::string_view text);

// The first whole characters of the text that fit into cells columns.
std::string_view fitCells(std::string_view text, std::size_t cells);

}  // namespace mabu
