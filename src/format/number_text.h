#pragma once
// Decimal text of numbers in the old BASIC form, and of exact sums.
#include <string>
#include <string_view>

namespace mabu {

// A sign position (" " for zero and positive values, "-" for negative ones),
// then the digits: plain decimal up to seven significant digits, exponent
// form ("1.234568E+07") beyond. No trailing space.
//
// The exact value is rounded to seven significant digits, halves to even,
// and trailing zeros are dropped. Plain form is used while it needs at most
// seven digit characters, counting the zeros between the point and the
// first significant digit: 1234567 and .0000001 stay plain, 12345678
// becomes 1.234568E+07 and .00000001 becomes 1E-08. A fraction has no zero
// before the point (" .5"). Infinity and NaN, which the system never
// produces, give " INF", "-INF" and " NAN".
// With fewer significant digits (1-7) the value is rounded to that many
// instead; the choice between plain and exponent form stays as above.
// A single-precision amount gives the same text as a double of its value.
std::string numberText(double value, int significantDigits = 7);

// The decimal text of a sum of whole yen, which follows its exact value:
// the sign position, then every digit of a whole number below 10^16 in
// magnitude (" 21999978", "-100000000"); any other value as numberText.
std::string sumText(double value);

// The value rounded half to even on its exact decimal value to `decimals`
// places after the point (0 or more), without a sign position: "12.4",
// "-3", "0.5". A value that rounds to zero has no minus sign. Infinity and
// NaN give "INF", "-INF" and "NAN".
std::string fixedPointText(double value, int decimals);

// The number at the start of text as a field or key shows it: leading
// spaces, an optional minus, then digits up to the first other character.
// Text without digits reads as 0, and never as minus zero.
double leadingNumber(std::string_view text);

}  // namespace mabu
