#include "store/records/mbf.h"

#include <bit>

#include "base/fatal_error.h"

namespace mabu {

// IEEE: sign 31, exponent 30-23, mantissa 22-0. MBF keeps the same mantissa
// and implied bit; its exponent is two above the IEEE one and the sign sits
// between mantissa and exponent.
MbfBytes toMbf(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    if (exponent == 0) return {0, 0, 0, 0};
    if (exponent >= 254) throw FatalError(ErrorCode::Overflow);
    const std::uint32_t sign = bits >> 31;
    return {static_cast<std::uint8_t>(bits & 0xFF),
            static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((sign << 7) | ((bits >> 16) & 0x7F)),
            static_cast<std::uint8_t>(exponent + 2)};
}

float fromMbf(const MbfBytes& b) {
    if (b[3] <= 2) return 0.0f;
    const std::uint32_t sign = b[2] >> 7;
    const std::uint32_t bits = (sign << 31) | (static_cast<std::uint32_t>(b[3] - 2) << 23) |
                               (static_cast<std::uint32_t>(b[2] & 0x7F) << 16) |
                               (static_cast<std::uint32_t>(b[1]) << 8) | b[0];
    return std::bit_cast<float>(bits);
}

}  // namespace mabu
