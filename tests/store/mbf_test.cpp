/*
 * Checks toMbf and fromMbf against fixed byte patterns and at both ends of the range. The last
 * byte holds the exponent, 2 above the IEEE exponent field, and the top bit of the third byte
 * holds the sign. For 1.0 the IEEE field is 127, so the byte is 129, or 81 hex.
 */
#include "store/records/mbf.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "store_test_support.h"

namespace mabu {
namespace {

struct MbfCase {
    float value;
    MbfBytes bytes;
};

TEST(StoreMbf, KnownValuesBothWays) {
    const MbfCase cases[] = {
        {1.0f, {0x00, 0x00, 0x00, 0x81}},
        {1500.0f, {0x00, 0x80, 0x3B, 0x8B}},
        {-1500.0f, {0x00, 0x80, 0xBB, 0x8B}},
        {999999.0f, {0xF0, 0x23, 0x74, 0x94}},
        {0.5f, {0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toMbf(c.value), c.bytes) << c.value;
        EXPECT_EQ(fromMbf(c.bytes), c.value) << c.value;
    }
}

TEST(StoreMbf, ZeroAndDenormalsBecomeZeroBytes) {
    const MbfBytes zero{0, 0, 0, 0};
    EXPECT_EQ(toMbf(0.0f), zero);
    EXPECT_EQ(toMbf(-0.0f), zero);
    EXPECT_EQ(toMbf(std::numeric_limits<float>::denorm_min()), zero);
    EXPECT_EQ(toMbf(-FLT_MIN / 2), zero);
}

TEST(StoreMbf, LowExponentBytesReadAsZero) {
    // Subtracting 2 from these exponent bytes leaves no normal IEEE exponent, so the value is zero
    // whatever the mantissa says.
    for (std::uint8_t exponent : {0, 1, 2}) EXPECT_EQ(fromMbf({0xFF, 0xFF, 0xFF, exponent}), 0.0f);
    // Exponent 3 is the smallest value: IEEE exponent field 1.
    EXPECT_EQ(fromMbf({0, 0, 0, 3}), FLT_MIN);
}

TEST(StoreMbf, LargestExponentsOverflow) {
    // 2^127 has exponent field 254, and 254 + 2 no longer fits in a byte.
    const float tooLarge[] = {std::ldexp(1.0f, 127), FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (float v : tooLarge) EXPECT_EQ(test::fatalCode([&] { toMbf(v); }), ErrorCode::Overflow) << v;
    // IEEE exponent field 253 still fits: MBF exponent byte FF.
    const float largest = std::nextafter(std::ldexp(1.0f, 127), 0.0f);
    EXPECT_EQ(toMbf(largest), (MbfBytes{0xFF, 0xFF, 0x7F, 0xFF}));
    EXPECT_EQ(fromMbf(toMbf(largest)), largest);
}

}  // namespace
}  // namespace mabu
