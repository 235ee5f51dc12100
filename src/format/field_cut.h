#pragma once
// Texts shown in fixed fields: a longer text never runs on past its field.
#include <cstddef>
#include <string>
#include <string_view>

namespace mabu {

// The Shift-JIS text cut after `width` bytes, not padded; a double-byte
// character split by the cut becomes a space.
std::string cutToField(std::string_view text, std::size_t width);

}  // namespace mabu
