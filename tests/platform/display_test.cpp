/*
 * Composes text over graphics into a frame and checks the pixels. The fixture fills the graphics
 * page with one colour, so a pixel of a text cell shows either that panel colour or the text above
 * it. A test changes the display, calls compose and counts colours in a cell of 8 by 20 pixels,
 * 160 in all. The frame is a snapshot, so compose must run again after every change.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace mabu {
namespace {

struct PlatformDisplayCompose : ::testing::Test {
    PlatformDisplayCompose() {
        d.graphics.setPaletteCode(10, 0x966);
        d.graphics.fillBox(0, 0, 639, 399, 10);
    }
    std::uint32_t at(int x, int y) const { return frame.at(x, y); }
    // Counts the pixels of text cell (row, column) that have the colour.
    int count(int row, int column, std::uint32_t rgb) const {
        int n = 0;
        // Rows and columns count from 1: cell (2, 3) covers x 16 to 23 and y 20 to 39.
        for (int y = (row - 1) * 20; y < row * 20; ++y)
            for (int x = (column - 1) * 8; x < column * 8; ++x) n += at(x, y) == rgb;
        return n;
    }
    Display d{test::fonts()};
    Frame frame;
    const std::uint32_t panel = paletteRgb(0x966);
};

TEST_F(PlatformDisplayCompose, NormalTextIsGlyphPixelsOverTheGraphics) {
    d.text.setColour(6);
    d.text.locate(2, 3);
    d.text.print("A");
    d.compose(frame);
    const int yellow = count(2, 3, 0xFFFF00);
    EXPECT_GT(yellow, 10);
    // The two counts add up to the whole cell, so no third colour has crept in.
    EXPECT_EQ(yellow + count(2, 3, panel), 160);
    // The glyph's 16 lines sit 2 pixels below the cell top.
    for (int x = 16; x < 24; ++x) {
        EXPECT_EQ(at(x, 20), panel);
        EXPECT_EQ(at(x, 21), panel);
    }
}

TEST_F(PlatformDisplayCompose, ReverseFillsTheCellAndLetsTheGraphicsThroughTheGlyph) {
    // Adding 8 to a colour reverses the text; adding 16, as in the next test, makes it blink.
    d.text.setColour(7 + 8);
    d.text.locate(1, 1);
    d.text.print("A ");
    d.compose(frame);
    const int white = count(1, 1, 0xFFFFFF);
    EXPECT_GT(white, 100);
    EXPECT_EQ(white + count(1, 1, panel), 160);
    EXPECT_EQ(count(1, 2, 0xFFFFFF), 160) << "a reversed space is a solid block";
}

TEST_F(PlatformDisplayCompose, BlinkingTextAndCursorHideInTheOffPhase) {
    d.text.setColour(7 + 16);
    d.text.locate(1, 1);
    d.text.print("A");
    d.text.locate(5, 10);
    d.text.setCursorVisible(true);
    d.text.setCursorShape(CursorShape::Bar);
    d.compose(frame, false);
    EXPECT_EQ(count(1, 1, panel), 160);
    EXPECT_EQ(count(5, 10, panel), 160);
    d.compose(frame, true);
    EXPECT_LT(count(1, 1, panel), 160);
    // The bar cursor covers scan lines 13-15 of the glyph: y = 82+13 .. 82+15.
    EXPECT_EQ(count(5, 10, 0xFFFFFF), 24);
    EXPECT_EQ(at(72, 95), 0xFFFFFFu);
    EXPECT_EQ(at(72, 94), panel);
    d.text.setCursorShape(CursorShape::Block);
    d.compose(frame, true);
    // A block is 16 glyph lines of 8 pixels, 128 and not 160, as the cell's 2 lines above and 2
    // below the glyph stay clear.
    EXPECT_EQ(count(5, 10, 0xFFFFFF), 128);
}

TEST_F(PlatformDisplayCompose, ShowsTheDisplayedPageNotTheActiveOne) {
    d.graphics.setActivePage(1);
    d.graphics.fillBox(0, 0, 10, 10, 3);
    d.compose(frame);
    EXPECT_EQ(at(5, 5), panel);
    d.graphics.setDisplayPage(1);
    d.compose(frame);
    EXPECT_EQ(at(5, 5), paletteRgb(d.graphics.paletteCode(3)));
}

}  // namespace
}  // namespace mabu
