#pragma once
// Values of the old sequential text files (item master, configuration,
// budgets, actuals): numbers and texts separated by spaces, commas and line
// ends, as the old runtime's INPUT# read and PRINT# wrote them.
#include <cstddef>
#include <string>

namespace mabu {

class TextValueReader {
public:
    // A Ctrl-Z byte ends the text, as it ended old DOS text files.
    explicit TextValueReader(std::string text);

    // True when only separators are left.
    bool atEnd() const;
    // Decimal number with optional sign, point and exponent (E or D); a token
    // that does not start like a number reads as 0. Nothing left to read is
    // FatalError(InputPastEnd), a magnitude beyond single precision
    // FatalError(Overflow).
    float readNumber();
    // Either a text in double quotation marks (to the closing mark) or the
    // bytes from the first non-blank one to the next comma or line end.
    std::string readText();

private:
    void skipSeparators(bool commasToo);
    void endValue();

    std::string text_;
    std::size_t pos_ = 0;
};

// Parses one number token (see readNumber).
float parseNumberToken(const std::string& token);

// A number as written to a text file: sign position, digits, one space.
std::string numberFieldText(float value);

}  // namespace mabu
