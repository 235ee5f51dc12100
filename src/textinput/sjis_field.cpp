#include "textinput/sjis_field.h"

#include "platform/sjis.h"

namespace mabu {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

std::string fieldBuffer(std::string_view text, std::size_t width) {
    std::string buffer(text);
    buffer.append(width, ' ');
    const std::size_t last = lastCharStartBefore(buffer, width);
    if (width > 0 && last + 1 == width && charLength(buffer, last) == 2) buffer[last] = ' ';
    buffer.resize(width);
    return buffer;
}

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
        if (c != " " && c != kFullWidthSpace) end = i;
    }
    return end;
}

std::string_view fitCells(std::string_view text, std::size_t cells) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = charLength(text, end);
        if (end + n > cells) break;
        end += n;
    }
    return text.substr(0, end);
}

}  // namespace mabu
