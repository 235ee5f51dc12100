#pragma once
// Microsoft Binary Format single precision, as stored in the record files.
#include <array>
#include <cstdint>

namespace mabu {

using MbfBytes = std::array<std::uint8_t, 4>;

// Zero and denormals become four zero bytes; a value too large for the MBF
// exponent (and infinities, NaN) throws FatalError(Overflow).
MbfBytes toMbf(float value);

// An exponent byte of 0, 1 or 2 reads as 0.
float fromMbf(const MbfBytes& bytes);

}  // namespace mabu
