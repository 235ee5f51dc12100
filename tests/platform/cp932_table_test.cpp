// The CP932 conversion is the system's (iconv on Linux, code page 932 on
// Windows): both must give the same bytes for every code, or a household
// would read differently on the two. Each table is folded into one digest,
// taken from the Linux build.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/encoding.h"

namespace mabu {
namespace {

struct Digest {
    std::uint64_t value = 14695981039346656037ULL;  // FNV-1a
    void add(std::string_view bytes) {
        for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        value = (value ^ 0xFFu) * 1099511628211ULL;  // where one result ends
    }
};

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(PlatformCp932Table, EveryCodeDecodesAsOnLinux) {
    Digest d;
    for (int b = 0; b < 256; ++b) d.add(sjisToUtf8(std::string(1, static_cast<char>(b))));
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            d.add(sjisToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)}));
    EXPECT_EQ(d.value, 2994944900074764013ULL);
}

TEST(PlatformCp932Table, EveryCharacterEncodesAsOnLinux) {
    Digest d;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;  // no characters
        const auto bytes = utf8ToSjis(utf8Of(c));
        d.add(bytes ? *bytes : std::string("none"));
    }
    EXPECT_EQ(d.value, 15031505038334733642ULL);
}

}  // namespace
}  // namespace mabu
