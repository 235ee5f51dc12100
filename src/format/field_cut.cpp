/*
 * Copies whole Shift-JIS characters until the next one would pass the width; a blank then fills a
 * column left by a split character.
 */
#include "format/field_cut.h"

#include "platform/sjis.h"

namespace mabu {

std::string cutToField(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t len = charLength(text, i);
        if (out.size() + len > width) {
            if (out.size() < width) out += ' ';
            break;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace mabu
