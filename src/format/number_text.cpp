#include "format/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mabu {
namespace {

// |value| = 0.d1 d2 d3 ... x 10^pointPos; digits hold no leading or trailing
// zeros and are empty for zero.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// Digits of the little-endian base-10 number after multiplying it by factor.
void multiply(std::vector<int>& number, int factor) {
    int carry = 0;
    for (int& d : number) {
        int v = d * factor + carry;
        d = v % 10;
        carry = v / 10;
    }
    for (; carry > 0; carry /= 10) number.push_back(carry % 10);
}

void trimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// The exact decimal value of a finite double: m x 2^e with a 53-bit m is
// m x 2^e or m x 5^-e / 10^-e, a whole number of at most ~770 digits.
Decimal exactDecimal(double value) {
    Decimal d;
    if (value == 0.0) return d;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int binaryExponent = exponent - 53;
    // Zero bits below the mantissa's last one only cost multiplications.
    while (binaryExponent < 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }

    std::vector<int> number;
    for (std::uint64_t m = mantissa; m > 0; m /= 10) number.push_back(static_cast<int>(m % 10));
    int factor = binaryExponent >= 0 ? 2 : 5;
    for (int i = 0; i < std::abs(binaryExponent); ++i) multiply(number, factor);

    for (auto it = number.rbegin(); it != number.rend(); ++it) d.digits += static_cast<char>('0' + *it);
    d.pointPos = static_cast<int>(d.digits.size()) - std::max(0, -binaryExponent);
    trimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits (keep may be negative), rounding half to even.
void roundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d = Decimal{};  // below a tenth of the last kept place
        return;
    }
    auto k = static_cast<std::size_t>(keep);
    char next = d.digits[k];
    bool restNonZero = d.digits.find_first_not_of('0', k + 1) != std::string::npos;
    bool lastOdd = k > 0 && (d.digits[k - 1] - '0') % 2 == 1;
    bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
    d.digits.resize(k);
    if (up) {
        std::size_t i = k;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    trimTrailingZeros(d);
}

// Digit characters of the plain form, counting zeros right of the point.
int plainDigitCount(const Decimal& d) {
    int n = static_cast<int>(d.digits.size());
    if (d.pointPos >= n) return d.pointPos;
    if (d.pointPos > 0) return n;
    return n - d.pointPos;
}

std::string plainText(const Decimal& d) {
    int n = static_cast<int>(d.digits.size());
    if (d.pointPos >= n) return d.digits + std::string(static_cast<std::size_t>(d.pointPos - n), '0');
    if (d.pointPos > 0) {
        auto p = static_cast<std::size_t>(d.pointPos);
        return d.digits.substr(0, p) + "." + d.digits.substr(p);
    }
    return "." + std::string(static_cast<std::size_t>(-d.pointPos), '0') + d.digits;
}

std::string exponentText(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    int e = d.pointPos - 1;
    text += e < 0 ? "E-" : "E+";
    int magnitude = std::abs(e);
    text += static_cast<char>('0' + magnitude / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string numberText(double value, int significantDigits) {
    if (!std::isfinite(value)) {
        std::string text = nonFiniteText(value);
        return text[0] == '-' ? text : " " + text;
    }
    Decimal d = exactDecimal(value);
    roundDigits(d, std::clamp(significantDigits, 1, 7));
    if (d.digits.empty()) return " 0";
    std::string sign = value < 0 ? "-" : " ";
    return sign + (plainDigitCount(d) <= 7 ? plainText(d) : exponentText(d));
}

std::string fixedPointText(double value, int decimals) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    decimals = std::max(0, decimals);
    Decimal d = exactDecimal(value);
    roundDigits(d, d.pointPos + decimals);

    std::string text = !d.digits.empty() && value < 0 ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    // Digit at place p, where place 0 is the first digit left of the point.
    auto digitAt = [&](int place) {
        int index = d.pointPos - 1 - place;
        return index >= 0 && index < n ? d.digits[static_cast<std::size_t>(index)] : '0';
    };
    for (int place = std::max(d.pointPos, 1) - 1; place >= 0; --place) text += digitAt(place);
    if (decimals > 0) {
        text += '.';
        for (int place = -1; place >= -decimals; --place) text += digitAt(place);
    }
    return text;
}

std::string sumText(double value) {
    constexpr double plainLimit = 1e16;
    if (!(std::fabs(value) < plainLimit) || value != std::nearbyint(value)) return numberText(value);
    const auto whole = static_cast<long long>(value);
    return (whole < 0 ? "-" : " ") + std::to_string(whole < 0 ? -whole : whole);
}

double leadingNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    double number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + (text[i] - '0');
    if (number == 0) return 0;
    return negative ? -number : number;
}

}  // namespace mabu
