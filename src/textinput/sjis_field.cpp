/*
 * Steps through the text from its start, since a Shift-JIS second byte can look like an ASCII
 * character or a lead byte.
 */
#include "textinput/sjis_field.h"

#include "base/sjis.h"

namespace mabu {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

std::size_t lastCharStartBefore(std::string_view text, std::size_t limit) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < limit && i < text.size(); i += charLength(text, i)) last = i;
    return last;
}

std::size_t trimmedLength(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        const std::string_view c = text.substr(i, n);
        i += n;
        // Inner blanks stay counted: "a b  " gives 3.
        if (c != " " && c != kFullWidthSpace) end = i;
    }
    return end;
}

}  // namespace mabu
