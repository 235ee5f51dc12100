#pragma once
// Character arithmetic on a Shift-JIS field buffer: bytes are stored, but the
// cursor and every edit move by whole characters.
#include <cstddef>
#include <string_view>

namespace mabu {

// Byte offset of the last character that starts before offset limit
// (0 when there is none).
std::size_t lastCharStartBefore(std::string_view text, std::size_t limit);

// Byte length of the text without its trailing ASCII and full-width spaces.
std::size_t trimmedLength(std::string_view text);

}  // namespace mabu
