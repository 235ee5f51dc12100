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
    // The same without rounding to single precision, for exact sums.
    double readExactNumber();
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

// Parses one number token (see readNumber) without rounding it to single
// precision: an exact sum reads back as written.
double parseExactNumberToken(const std::string& token);

// A number as written to a text file: sign position, digits, one space.
// Whole numbers below 10^16 in magnitude are written in all their plain
// digits, so that a sum keeps its exact value and every reader of these
// files (the old program's too) takes it; others as numberText. A
// magnitude beyond single precision, which the old program could not read,
// and infinity and NaN are FatalError(Overflow).
std::string numberFieldText(double value);

}  // namespace mabu
