#include "textinput/amount_field.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "format/number_text.h"
#include "format/text_cuts.h"
#include "platform/keys.h"

namespace mabu {
namespace {

// Only the single-byte digits; a full-width digit is two bytes.
bool isDigitKey(const std::string& key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

float readFieldNumber(std::string_view text) { return static_cast<float>(leadingNumber(text)); }

}  // namespace

TypedAmount AmountField(ScreenToolkit& toolkit, int column, int row, int width, float start) {
    TextLayer& text = toolkit.machine.text();
    // The events may print in other colours while we wait.
    const int colour = text.colour();
    // At least one column, so that dropping the last one stays in range.
    const auto cells = static_cast<std::size_t>(std::max(width, 1));
    std::string field;
    std::string key;
    float value = start;
    AmountExit exit = AmountExit::Return;
    for (;;) {
        // A lone minus stands in the field until a digit follows it.
        if (key != "-") field = rightField(numberText(value), cells);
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
            value = readFieldNumber(leftCut(field, cells - 1));
        } else if (key == "-") {
            if (value == 0) field = spaces(cells - 1) + "-";
        } else if (isDigitKey(key)) {
            value = readFieldNumber(rightCut(field + key, cells));
        }
    }
    text.setCursorVisible(false);
    return {value, exit};
}

}  // namespace mabu
