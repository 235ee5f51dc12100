// The window program's fonts through mabu-fonts.so: the same glyphs as read
// directly, and the module let go afterwards.
#include "platform/desktop/font_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_machine.h"

namespace mabu {
namespace {

// Linux lists a process's mapped files here, so the module's name appears for as long as it is
// loaded. If the list cannot be opened the text is empty and the answer is false.
bool moduleMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find("mabu-fonts.so") != std::string::npos;
}

TEST(DesktopFontModule, GivesTheGlyphsOfTheDirectReadAndIsLetGo) {
    Fonts loaded{Fonts::Later{}};
    desktop::loadFontsThroughModule(loaded);
    // The module is gone before any glyph is compared, so the glyphs must belong to the Fonts
    // object and not point into the module's memory.
    EXPECT_FALSE(moduleMapped());
    const Fonts& direct = test::fonts();
    ASSERT_EQ(loaded.halfWidthCount(), direct.halfWidthCount());
    ASSERT_EQ(loaded.fullWidthCount(), direct.fullWidthCount());
    // A code without a glyph gives a null pointer; two nulls match, but a null and a glyph do not.
    const auto same = [](const GlyphRows* a, const GlyphRows* b) { return a && b ? *a == *b : a == b; };
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_TRUE(same(loaded.halfWidth(static_cast<std::uint8_t>(c)), direct.halfWidth(static_cast<std::uint8_t>(c))))
            << c;
    // Both JIS bytes run over 94 values; row 0x30 and cell 0x21 make the code 0x3021.
    for (unsigned row = 0x21; row <= 0x7E; ++row)
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jis = static_cast<std::uint16_t>(row << 8 | cell);
            EXPECT_TRUE(same(loaded.fullWidth(jis), direct.fullWidth(jis))) << std::hex << jis;
        }
}

TEST(DesktopFontModule, MissingFontsAreSaidAsByTheDirectRead) {
    const std::filesystem::path nowhere = std::filesystem::path(MABU_TEST_DATA) / "no-such-font-folder";
    Fonts loaded{Fonts::Later{}};
    try {
        desktop::loadFontsThroughModule(loaded, nowhere);
        FAIL() << "no error";
    } catch (const desktop::FontModuleMissing& e) {
        // Kept apart from the font error below, so that a missing module is not taken for the
        // missing folder this test is about.
        FAIL() << "the module was there: " << e.what();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read font " + (nowhere / "shnm8x16r.pcf.gz").string());
    }
    EXPECT_FALSE(moduleMapped());
    EXPECT_EQ(loaded.halfWidthCount(), 0u);
}

}  // namespace
}  // namespace mabu
