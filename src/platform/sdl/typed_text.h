#pragma once
// Text from the desktop (UTF-8, typed or from the input method) as keys.
#include <string>
#include <string_view>
#include <vector>

namespace mabu::sdl {

struct TypedKeys {
    std::vector<std::string> keys;  // one Shift-JIS character each
    int dropped = 0;                // characters with no Shift-JIS form
};

// Splits the text into characters and converts each; text that is not valid
// UTF-8 counts as one dropped character.
TypedKeys typedKeys(std::string_view utf8);

}  // namespace mabu::sdl
