/*
 * Fills a mask with values in two passes. parseMask first cuts the mask into tokens, then
 * formatMask walks them, copying literals and giving each field the next value through fieldText.
 * Literal tokens view the mask's own bytes, so the mask must stay alive until the text is built.
 */
#include "format/display_masks.h"

#include <vector>

#include "format/number_text.h"
#include "format/text_cuts.h"
#include "base/sjis.h"

namespace mabu {
namespace {

struct Token {
    enum Kind { Literal, Number, Text, WholeText } kind = Literal;
    std::string_view literal;  // Literal: the character's bytes
    std::size_t width = 0;     // Number and Text: field width in bytes
    int decimals = 0;          // Number: places after the point
};

// Returns 0 when i is at or past the end, so callers can pass the position after a point
// unchecked.
std::size_t countHashes(std::string_view mask, std::size_t i) {
    std::size_t n = 0;
    while (i + n < mask.size() && mask[i + n] == '#') ++n;
    return n;
}

// Splits the mask into fields and literal characters. Double-byte characters are
// stepped over whole: their trailing byte may be "@" (0x40).
std::vector<Token> parseMask(std::string_view mask) {
    std::vector<Token> tokens;
    auto addLiteral = [&](std::size_t at, std::size_t len) {
        tokens.push_back({Token::Literal, mask.substr(at, len), 0, 0});
    };
    std::size_t i = 0;
    while (i < mask.size()) {
        char c = mask[i];
        std::size_t whole = countHashes(mask, i);
        // A point opens a number field only when a "#" follows it; otherwise it stays a literal.
        bool pointFirst = c == '.' && countHashes(mask, i + 1) > 0;
        if (whole > 0 || pointFirst) {
            std::size_t end = i + whole;
            int decimals = 0;
            // For "###.#" at 0, end goes from 3 to 5, giving width 5 and one decimal. In "##." the
            // point is left for the next round as a literal.
            if (end < mask.size() && mask[end] == '.' && countHashes(mask, end + 1) > 0) {
                decimals = static_cast<int>(countHashes(mask, end + 1));
                end += 1 + static_cast<std::size_t>(decimals);
            }
            tokens.push_back({Token::Number, {}, end - i, decimals});
            i = end;
        } else if (c == '&') {
            std::size_t j = i + 1;
            while (j < mask.size() && mask[j] == ' ') ++j;
            // "&  &" at 0 finds j = 3, so the width is 4. With anything but spaces between, only
            // the first "&" becomes a literal and scanning resumes right behind it.
            if (j < mask.size() && mask[j] == '&') {
                tokens.push_back({Token::Text, {}, j - i + 1, 0});
                i = j + 1;
            } else {
                addLiteral(i, 1);
                ++i;
            }
        } else if (c == '@') {
            tokens.push_back({Token::WholeText, {}, 0, 0});
            ++i;
        } else {
            std::size_t len = charLength(mask, i);
            addLiteral(i, len);
            i += len;
        }
    }
    return tokens;
}

std::string numberField(double value, std::size_t width, int decimals) {
    std::string digits = fixedPointText(value, decimals);
    // Must come before rightField, which would drop leading digits: 1234 in "###" gives "%1234",
    // not "234".
    if (digits.size() > width) return "%" + digits;
    return rightField(digits, width);
}

// The text of one field (not a literal) filled with its value.
std::string fieldText(const Token& field, const MaskValue& value) {
    if (field.kind == Token::Number && value.isNumber())
        return numberField(value.number(), field.width, field.decimals);
    // numberText keeps its sign position, so 5 enters a text field as " 5".
    std::string text = value.isNumber() ? numberText(value.number()) : std::string(value.text());
    return field.kind == Token::WholeText ? text : blankField(text, field.width);
}

}  // namespace

std::string formatMask(std::string_view mask, std::span<const MaskValue> values) {
    std::vector<Token> tokens = parseMask(mask);
    // Without a field, next would never advance and the loop below would not end.
    bool hasField = false;
    for (const Token& t : tokens) hasField = hasField || t.kind != Token::Literal;

    std::string out;
    std::size_t next = 0;
    do {
        for (const Token& t : tokens) {
            if (t.kind == Token::Literal) {
                out.append(t.literal);
                continue;
            }
            // Literals before the unfilled field are already out: " ##/##  @" with 3 and 4 gives "
            // 3/ 4  ".
            if (next == values.size()) return out;
            out += fieldText(t, values[next++]);
        }
    } while (hasField && next < values.size());
    return out;
}

std::string formatMask(std::string_view mask, std::initializer_list<MaskValue> values) {
    return formatMask(mask, std::span<const MaskValue>(values.begin(), values.size()));
}

}  // namespace mabu
