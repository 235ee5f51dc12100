#pragma once
// Decimal text of a single-precision number in the old BASIC form.
#include <string>

namespace mabu {

// A sign position (" " for zero and positive values, "-" for negative ones),
// then the digits: plain decimal up to seven significant digits, exponent
// form ("1.234568E+07") beyond. No trailing space.
std::string numberText(float value);

}  // namespace mabu
