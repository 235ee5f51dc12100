#include "textinput/amount_field.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "format/number_text.h"
#include "platform/keys.h"

namespace mabu {
namespace {

std::string lastCharacters(const std::string& text, int count) {
    if (count <= 0) return {};
    const auto n = static_cast<std::size_t>(count);
    return text.size() <= n ? text : text.substr(text.size() - n);
}

std::string firstCharacters(const std::string& text, int count) {
    if (count <= 0) return {};
    return text.substr(0, static_cast<std::size_t>(count));
}

std::string spaces(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

// Only the single-byte digits; a full-width digit is two bytes.
bool isDigitKey(const std::string& key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

// The number at the start of text: leading spaces, an optional minus, then
// digits; text without digits reads as 0.
float readFieldNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    double number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
    // No minus zero: "-" alone or "-0" is plain 0.
    if (number == 0) return 0;
    return static_cast<float>(negative ? -number : number);
}

}  // namespace

void AmountField(ScreenToolkit& toolkit, int column, int row, int width, float& value,
                 AmountExit& exit) {
    TextLayer& text = toolkit.machine.text();
    // The events may print in other colours while we wait.
    const int colour = text.colour();
    std::string field;
    std::string key;
    for (;;) {
        // A lone minus stands in the field until a digit follows it.
        if (key != "-") field = lastCharacters(spaces(width) + numberText(value), width);
        text.setCursorVisible(true);
        toolkit.printAt(row + 1, column + 1, field, colour);
        text.locate(row + 1, column + width);

        key = toolkit.machine.nextKey();
        if (key == keys::kReturn || key == keys::kEscape) {
            exit = key == keys::kReturn ? AmountExit::Return : AmountExit::Escape;
            break;
        }
        if (key == keys::kHome) {
            value = 0;
        } else if (key == keys::kBackspace) {
            value = readFieldNumber(firstCharacters(field, width - 1));
        } else if (key == "-") {
            if (value == 0) field = spaces(width - 1) + "-";
        } else if (isDigitKey(key)) {
            value = readFieldNumber(lastCharacters(field + key, width));
        }
    }
    text.setCursorVisible(false);
}

}  // namespace mabu
