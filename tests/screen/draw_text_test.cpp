/*
 * Draws text on a simulated machine and reads the pixels back, then checks the font tables and the
 * palette codes. Text advances 8 pixels for each Shift-JIS byte, so a full-width character takes
 * 16. The drawing tests pass x by reference and read the advance from it afterwards.
 */
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

TEST(ScreenDrawText, AdvanceCountsBytesAndEmptyDrawsNothing) {
    test::TestMachine m;
    int x = 465;
    // Two kanji of two bytes and one blank make 5 bytes: 465 + 5 * 8 = 505.
    m.toolkit.drawText(x, 234, sjis("時 計"), 8);
    EXPECT_EQ(x, 505);
    x = 100;
    m.toolkit.drawText(x, 100, "", 8);
    EXPECT_EQ(x, 100);
    for (int y = 100; y < 116; ++y) EXPECT_EQ(m.pixel(100, y), 0);
    x = 0;
    // The kana and the letter take one byte each, the kanji two: 4 * 8 = 32.
    m.toolkit.drawText(x, 0, sjis("ｱA家"), 8);  // half-width kana, ASCII, kanji
    EXPECT_EQ(x, 32);
}

TEST(ScreenDrawText, BackgroundIsReadOnceAtTheStart) {
    test::TestMachine m;
    auto& g = m.display.graphics;
    g.fillBox(0, 0, 200, 40, 10);
    // A bevel edge under the third character must not become its background.
    g.fillBox(16, 0, 23, 40, 9);
    int x = 0;
    m.toolkit.drawText(x, 10, "---", 15);
    // The third cell, columns 16 to 23, held colour 9 before, so the text must have painted its
    // cell with the 10 found at the start.
    for (int px = 0; px < 24; ++px)
        for (int py = 10; py < 26; ++py) {
            const int c = m.pixel(px, py);
            ASSERT_TRUE(c == 10 || c == 15) << px << "," << py << " = " << c;
        }
    EXPECT_EQ(m.pixel(16, 9), 9) << "nothing above the glyph cell";
}

TEST(ScreenDrawText, GlyphPixelsInForegroundAndMissingGlyphBlank) {
    test::TestMachine m;
    int x = 0;
    m.toolkit.drawText(x, 0, sjis("家"), 15);
    int lit = 0;
    for (int px = 0; px < 16; ++px)
        for (int py = 0; py < 16; ++py) lit += m.pixel(px, py) == 15;
    EXPECT_GT(lit, 30);
    // NEC row 13 (0x8740, circled 1) is not in the font: a blank of 16 pixels.
    m.display.graphics.fillBox(0, 20, 40, 40, 10);
    // The two bytes still advance x by 16, so later text keeps its column.
    x = 0;
    m.toolkit.drawText(x, 20, "\x87\x40", 15);
    EXPECT_EQ(x, 16);
    for (int px = 0; px < 16; ++px)
        for (int py = 20; py < 36; ++py) ASSERT_EQ(m.pixel(px, py), 10);
}

TEST(ScreenFonts, RepertoireOfTheTwoFonts) {
    const Fonts& f = test::fonts();
    EXPECT_EQ(f.halfWidthCount(), 221u);
    EXPECT_EQ(f.fullWidthCount(), 6879u);
    // 0x3248 is the JIS code of the kanji drawn above, 0x2D21 is the circled 1 of row 13, and
    // 0x1000 lies outside the JIS range; the last two must give null, not a stray glyph.
    EXPECT_NE(f.fullWidth(0x3248), nullptr);
    EXPECT_EQ(f.fullWidth(0x2D21), nullptr);
    EXPECT_EQ(f.fullWidth(0x1000), nullptr);
}

TEST(ScreenPalette, SchemeValues) {
    struct Case {
        int value;
        std::uint16_t attr0, attr10, attr15;
        int scheme;
    };
    // Only 1 selects scheme 1; the zero and negative values fall to scheme 2 just as 2 does.
    const Case cases[] = {{1, 0x111, 0x966, 0xFFF, 1},
                          {0, 0x000, 0x668, 0x8F8, 2},
                          {2, 0x000, 0x668, 0x8F8, 2},
                          {-3, 0x000, 0x668, 0x8F8, 2}};
    for (const auto& c : cases) {
        // A new machine for each case, so no palette is left from the one before.
        test::TestMachine m;
        m.toolkit.setPalette(c.value);
        const auto& g = m.display.graphics;
        EXPECT_EQ(g.paletteCode(0), c.attr0) << c.value;
        EXPECT_EQ(g.paletteCode(10), c.attr10) << c.value;
        EXPECT_EQ(g.paletteCode(15), c.attr15) << c.value;
        EXPECT_EQ(m.toolkit.loadedScheme, c.scheme) << c.value;
    }
    // Each nibble is doubled to a byte: green 8, red F, blue 8 becomes FF 88 88 in red, green,
    // blue order.
    EXPECT_EQ(paletteRgb(0x8F8), 0xFF8888u) << "green, red, blue nibbles";
    EXPECT_EQ(paletteRgb(0x11E), 0x1111EEu);
}

}  // namespace
}  // namespace mabu
