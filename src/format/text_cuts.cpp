/*
 * Cuts and pads texts to byte widths. Some functions count plain bytes; the Shift-JIS aware ones
 * walk from the start with charLength, because a trailing byte cannot be told from a single-byte
 * character by itself.
 */
#include "format/text_cuts.h"

#include "base/sjis.h"

namespace mabu {

std::string spaces(std::size_t count) { return std::string(count, ' '); }

std::string leftCut(std::string_view text, std::size_t count) { return std::string(text.substr(0, count)); }

std::string rightCut(std::string_view text, std::size_t count) {
    return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

std::string rightField(std::string_view text, std::size_t width, char fill) {
    if (text.size() >= width) return rightCut(text, width);
    return std::string(width - text.size(), fill).append(text);
}

std::string leftField(std::string_view text, std::size_t width) {
    std::string field = leftCut(text, width);
    field.resize(width, ' ');
    return field;
}

std::string blankField(std::string_view text, std::size_t width) {
    // The one byte beyond width lets charLength see a double-byte character that straddles the cut
    // as a whole.
    std::string field(text.substr(0, width + 1));
    field.append(width, ' ');
    std::size_t i = 0;
    while (i < width) {
        const std::size_t n = charLength(field, i);
        // With width 3, two single bytes and a double-byte character, i = 2 and n = 2 pass the
        // edge, so byte 2 is blanked.
        if (i + n > width) field[i] = ' ';
        i += n;
    }
    field.resize(width);
    return field;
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

std::string cutToField(std::string_view text, std::size_t width) {
    std::string shown(fitCells(text, width));
    // Both tests hold only when a double-byte character straddled the edge, leaving exactly one
    // column to fill.
    if (shown.size() < text.size() && shown.size() < width) shown += ' ';
    return shown;
}

}  // namespace mabu
