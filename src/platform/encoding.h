#pragma once
// UTF-8 <-> Shift-JIS (CP932) through iconv.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mabu {

// The Shift-JIS form of UTF-8 text, or nullopt when a character has none
// (or the text is not valid UTF-8).
std::optional<std::string> utf8ToSjis(std::string_view utf8);
// Shift-JIS text as UTF-8; a byte sequence with no mapping becomes "?".
std::string sjisToUtf8(std::string_view sjis);
// UTF-8 text split into its characters; nullopt when it is not valid UTF-8.
std::optional<std::vector<std::string>> utf8Characters(std::string_view utf8);

// Typed UTF-8 text (from a keyboard, an input method or a script) as keys.
struct TypedKeys {
    std::vector<std::string> keys;  // one Shift-JIS character each
    int dropped = 0;                // characters with no Shift-JIS form
};
// Splits the text into characters and converts each; text that is not valid
// UTF-8 counts as one dropped character.
TypedKeys typedKeys(std::string_view utf8);

// Shift-JIS bytes of a UTF-8 literal known to be convertible (program texts).
std::string sjis(std::string_view utf8);

}  // namespace mabu
