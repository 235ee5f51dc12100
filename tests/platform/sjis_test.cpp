#include "base/sjis.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(PlatformSjis, LeadByteClasses) {
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(isLeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(PlatformSjis, JisConversion) {
    struct Case {
        unsigned char lead, trail;
        std::uint16_t jis;
    };
    const Case cases[] = {
        {0x81, 0x40, 0x2121},  // full-width space, first cell
        {0x81, 0x7E, 0x215F},  // just below the gap at 7Fh
        {0x81, 0x80, 0x2160},  // just above it
        {0x81, 0x9E, 0x217E},  // last cell of an odd row
        {0x81, 0x9F, 0x2221},  // first cell of the even row
        {0x82, 0xA0, 0x2422},  // あ
        {0x89, 0xC6, 0x3248},  // 家
        {0x9F, 0xFC, 0x5E7E},  // last pair below E0h
        {0xE0, 0x40, 0x5F21},  // first pair from E0h
        {0xEA, 0xA4, 0x7426},  // last JIS X 0208 kanji 熙
    };
    for (const auto& c : cases) EXPECT_EQ(sjisToJis(c.lead, c.trail), c.jis) << std::hex << c.jis;
}

TEST(PlatformSjis, CharactersCountOnceAndLoneLeadIsSingle) {
    EXPECT_EQ(charCount("\x8e\x9e \x8c\x76"), 3u);  // 時 計
    EXPECT_EQ(charCount("a\x88"), 2u);
    EXPECT_EQ(charLength("\x88", 0), 1u);
}

}  // namespace
}  // namespace mabu
