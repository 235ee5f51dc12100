/*
 * Converts desktop text one character at a time, so a character without a Shift-JIS form is only
 * counted and its neighbours still become keys.
 */
#include "platform/sdl/typed_text.h"

#include "platform/encoding.h"

namespace mabu::sdl {

TypedKeys typedKeys(std::string_view utf8) {
    TypedKeys out;
    const auto chars = utf8Characters(utf8);
    if (!chars) {
        out.dropped = 1;
        return out;
    }
    for (const std::string& c : *chars) {
        auto sjis = utf8ToSjis(c);
        if (sjis && !sjis->empty())
            out.keys.push_back(std::move(*sjis));
        else
            ++out.dropped;
    }
    return out;
}

}  // namespace mabu::sdl
