#pragma once
// Values of the old sequential text files (item master, configuration,
// budgets, actuals): numbers and texts separated by spaces, commas and line
// ends, as the old runtime's INPUT# read and PRINT# wrote them.
#include <cstddef>
#include <string>

namespace mabu {

class TextValueReader {
public:
    // A Ctrl-Z byte ends the text, as it ended old DOS text files. A cut
    // text is the head of a longer file: a value that would need a look past
    // its end is FatalError(PathFileAccessError).
    explicit TextValueReader(std::string text, bool cut = false);

    // True when only separators are left.
    bool atEnd() const;
    // Decimal number with optional sign, point and exponent (E or D). A token
    // that is anything else ("12x", "INF", a quoted "7") is
    // FatalError(TypeMismatch), nothing left to read FatalError(InputPastEnd),
    // a magnitude beyond single precision FatalError(Overflow).
    float readNumber();
    // Either a text in double quotation marks (to the closing mark) or the
    // bytes from the first non-blank one to the next comma or line end.
    std::string readText();

private:
    void skipSeparators(bool commasToo);
    void endValue();
    void refuseAtCut() const;

    std::string text_;
    std::size_t pos_ = 0;
    bool cut_ = false;
};

// Parses one number token (see readNumber).
float parseNumberToken(const std::string& token);

// A number as written to a text file: sign position, digits, one space.
// Whole numbers up to 16,777,216 in magnitude are written in plain digits,
// others as numberText. Infinity and NaN are FatalError(Overflow).
std::string numberFieldText(float value);

}  // namespace mabu
