/*
 * Reads a text front to back as separated values, and turns numbers into field text for writing.
 * Each read skips separators, takes the bytes of one value and moves pos_ on, so calls must follow
 * the order in which the values were written. Number tokens go through parseExactNumberToken,
 * which alone checks syntax and range. While cut_ is set, a value that reaches the end of text_
 * before it is known to be complete is an error, not a short value.
 */
#include "store/records/text_values.h"

#include <cfloat>
#include <cmath>
#include <charconv>
#include <utility>

#include "format/number_text.h"
#include "base/fatal_error.h"

namespace mabu {

namespace {

constexpr char kCtrlZ = 0x1A;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool endsNumber(char c) { return c == ' ' || c == ',' || isLineEnd(c); }

}  // namespace

TextValueReader::TextValueReader(std::string text, bool cut) : text_(std::move(text)), cut_(cut) {
    // Once a Ctrl-Z is found the real end is known, so the text no longer counts as cut.
    if (const auto end = text_.find(kCtrlZ); end != std::string::npos) {
        text_.resize(end);
        cut_ = false;
    }
}

void TextValueReader::refuseAtCut() const {
    if (pos_ >= text_.size() && cut_) throw FatalError(ErrorCode::PathFileAccessError);
}

// On return pos_ is inside text_, which lets readText look at text_[pos_] without a check of its
// own.
void TextValueReader::skipSeparators(bool commasToo) {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && !isLineEnd(c) && !(commasToo && c == ',')) break;
        ++pos_;
    }
    refuseAtCut();
    if (pos_ >= text_.size()) throw FatalError(ErrorCode::InputPastEnd);
}

// A value ends at its separator; a comma right after it belongs to it. At a
// cut the comma may lie beyond; the next value then cannot be read anyway.
void TextValueReader::endValue() {
    std::size_t i = pos_;
    while (i < text_.size() && text_[i] == ' ') ++i;
    if (i < text_.size() && text_[i] == ',') ++i;
    if (i < text_.size() || !cut_) pos_ = i;
}

bool TextValueReader::atEnd() const {
    for (std::size_t i = pos_; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c != ' ' && c != ',' && !isLineEnd(c)) return false;
    }
    if (cut_) throw FatalError(ErrorCode::PathFileAccessError);
    return true;
}

float TextValueReader::readNumber() { return static_cast<float>(readExactNumber()); }

double TextValueReader::readExactNumber() {
    skipSeparators(true);
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !endsNumber(text_[pos_])) ++pos_;
    // A token touching the cut may go on beyond it: "12" could be the head of "123".
    refuseAtCut();
    const std::string token = text_.substr(start, pos_ - start);
    endValue();
    return parseExactNumberToken(token);
}

std::string TextValueReader::readText() {
    // Commas are not skipped here, so an empty text keeps its place: "a,,b" reads as "a", "" and
    // "b".
    skipSeparators(false);
    std::string value;
    if (text_[pos_] == '"') {
        const std::size_t start = pos_ + 1;
        const std::size_t close = text_.find('"', start);
        if (close == std::string::npos && cut_) throw FatalError(ErrorCode::PathFileAccessError);
        const std::size_t end = close == std::string::npos ? text_.size() : close;
        value = text_.substr(start, end - start);
        pos_ = close == std::string::npos ? end : close + 1;
        // Anything between the closing mark and the separator is dropped.
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
        refuseAtCut();
        value = text_.substr(start, pos_ - start);
    }
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    return value;
}

float parseNumberToken(const std::string& token) {
    return static_cast<float>(parseExactNumberToken(token));
}

double parseExactNumberToken(const std::string& token) {
    const auto mismatch = [] { throw FatalError(ErrorCode::TypeMismatch); };
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    std::string whole;
    std::string fraction;
    while (i < token.size() && isDigit(token[i])) whole += token[i++];
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && isDigit(token[i])) fraction += token[i++];
    }
    if (whole.empty() && fraction.empty()) mismatch();

    long exponent = 0;
    if (i < token.size() && (token[i] == 'E' || token[i] == 'e' || token[i] == 'D' || token[i] == 'd')) {
        ++i;
        bool negativeExponent = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) negativeExponent = token[i++] == '-';
        if (i >= token.size() || !isDigit(token[i])) mismatch();
        while (i < token.size() && isDigit(token[i])) {
            // Further digits are passed over once the value has six, so a long exponent cannot
            // overflow and still ends far out of range.
            if (exponent < 100000) exponent = exponent * 10 + (token[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != token.size()) mismatch();

    const std::string digits = whole + fraction;
    const auto firstNonZero = digits.find_first_not_of('0');
    // Zero returns before the sign is applied, so "-0" gives plain 0, and the magnitude below can
    // count on a non-zero digit.
    if (firstNonZero == std::string::npos) return 0.0;

    // Rebuilt because from_chars knows no D exponent: "-.5D3" becomes "0.5e3", read as 500 and
    // negated at the end.
    const std::string text = (whole.empty() ? "0" : whole) + "." + fraction + "e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports both directions with the same code, so the place of the first non-zero
    // digit decides. "1E400" gives 1 - 0 + 400 = 401, an overflow; "0.001E-400" gives 1 - 3 - 400
    // = -402, read as 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large is an overflow.
        const long magnitude = static_cast<long>(whole.size()) - static_cast<long>(firstNonZero) + exponent;
        if (magnitude <= 0) return 0.0;
        throw FatalError(ErrorCode::Overflow);
    }
    // value has no sign yet, so one comparison covers both directions.
    if (value > FLT_MAX) throw FatalError(ErrorCode::Overflow);
    // Below the smallest single the old runtime read 0.
    if (static_cast<float>(value) == 0.0f) return 0.0;
    return negative ? -value : value;
}

std::string numberFieldText(double value) {
    // Written as a negated test so that NaN, which fails every ordered comparison, is refused too.
    if (!(std::fabs(value) <= FLT_MAX)) throw FatalError(ErrorCode::Overflow);
    return sumText(value) + " ";
}

}  // namespace mabu
