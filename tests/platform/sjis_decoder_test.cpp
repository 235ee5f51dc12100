#include <gtest/gtest.h>

#include "base/encoding.h"

namespace mabu {
namespace {

// The table-driven decoder gives what the one-off conversion gives, for
// every one- and two-byte code (unmapped ones included), alone and in a row.
TEST(PlatformSjisDecoder, AgreesWithTheConverterOnEveryCode) {
    SjisDecoder decoder;
    std::string all;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const std::string text{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(decoder.decode(text), sjisToUtf8(text)) << lead << " " << trail;
            // Twice: the second comes from the table.
            ASSERT_EQ(decoder.decode(text), sjisToUtf8(text)) << lead << " " << trail;
        }
        all += static_cast<char>(lead);
    }
    EXPECT_EQ(decoder.decode(all), sjisToUtf8(all));
    EXPECT_EQ(decoder.decode("\x89\xc6\x92\xeb ﾀﾞ\x81"), sjisToUtf8("\x89\xc6\x92\xeb ﾀﾞ\x81"));
}

}  // namespace
}  // namespace mabu
