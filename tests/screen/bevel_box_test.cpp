/*
 * Reads single pixels back after bevelled boxes have been drawn, to fix edge thickness, colours
 * and the way the corners join. The box tests share a fixture that paints a background and then
 * one box with corners (10,20) and (60,50), both inclusive. The last test draws boxes through
 * markBarItem instead and checks where the menu bar items lie.
 */
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace mabu {
namespace {

// Draws the box on a background of colour 5 so untouched pixels show.
struct ScreenBevelBox : ::testing::Test {
    test::TestMachine m;
    void draw(BevelStyle style) {
        // Repainting first lets a test draw several styles in turn without pixels of the last one
        // passing for the next.
        m.display.graphics.fillBox(0, 0, 100, 100, 5);
        m.toolkit.drawBevelBox(10, 20, 60, 50, style);
    }
    int at(int x, int y) const { return m.pixel(x, y); }
};

TEST_F(ScreenBevelBox, RaisedPanelEdgesCornersAndFill) {
    draw(BevelStyle::RaisedPanel);
    // Edges are three pixels thick: top/left 11, bottom/right 9.
    for (int d = 0; d <= 2; ++d) {
        EXPECT_EQ(at(30, 20 + d), 11) << d;
        EXPECT_EQ(at(10 + d, 35), 11) << d;
        EXPECT_EQ(at(30, 50 - d), 9) << d;
        EXPECT_EQ(at(60 - d, 35), 9) << d;
    }
    EXPECT_EQ(at(30, 23), 10);
    EXPECT_EQ(at(57, 47), 10);
    EXPECT_EQ(at(13, 23), 10);
    // The diagonal joints of the bottom-left and top-right corners.
    const int dark[][2] = {{11, 50}, {12, 50}, {12, 49}, {60, 21}, {59, 22}, {60, 22}};
    for (const auto& p : dark) EXPECT_EQ(at(p[0], p[1]), 9) << p[0] << "," << p[1];
    EXPECT_EQ(at(10, 50), 11);
    EXPECT_EQ(at(13, 50), 9);
    EXPECT_EQ(at(60, 20), 11);
    EXPECT_EQ(at(58, 22), 11);
    EXPECT_EQ(at(9, 35), 5);
    EXPECT_EQ(at(61, 35), 5);
}

TEST_F(ScreenBevelBox, ThinStylesColoursAndTwoPixelEdges) {
    struct Case {
        BevelStyle style;
        int topLeft, bottomRight;
    };
    const Case cases[] = {{BevelStyle::Sunken, 9, 11},
                          {BevelStyle::Flat, 10, 10},
                          {BevelStyle::Flat4, 10, 10},
                          {BevelStyle::RaisedThin, 11, 9}};
    // Thin styles have edges two pixels thick and leave the inside alone, so (30,22) keeps the
    // background's 5 where a raised panel would have its edge. The pixel (10,50) belongs to the
    // left edge, its neighbour (11,50) already to the bottom one.
    for (const auto& c : cases) {
        draw(c.style);
        const auto s = static_cast<int>(c.style);
        EXPECT_EQ(at(30, 20), c.topLeft) << s;
        EXPECT_EQ(at(30, 21), c.topLeft) << s;
        EXPECT_EQ(at(30, 22), 5) << s << " no fill";
        EXPECT_EQ(at(10, 35), c.topLeft) << s;
        EXPECT_EQ(at(11, 35), c.topLeft) << s;
        EXPECT_EQ(at(30, 49), c.bottomRight) << s;
        EXPECT_EQ(at(30, 50), c.bottomRight) << s;
        EXPECT_EQ(at(59, 35), c.bottomRight) << s;
        EXPECT_EQ(at(11, 50), c.bottomRight) << s;
        EXPECT_EQ(at(60, 21), c.bottomRight) << s;
        EXPECT_EQ(at(10, 50), c.topLeft) << s;
        EXPECT_EQ(at(12, 50), c.bottomRight) << s;
    }
}

TEST_F(ScreenBevelBox, OpenBottomLeavesBottomEdgeAndCornerPixels) {
    draw(BevelStyle::RaisedThinOpenBottom);
    // Only x 12-58 must keep the background: 10-11 and 59-60 belong to the side edges, which run
    // the full height.
    for (int x = 12; x <= 58; ++x) {
        ASSERT_EQ(at(x, 50), 5) << x;
        ASSERT_EQ(at(x, 49), 5) << x;
    }
    EXPECT_EQ(at(59, 50), 9) << "the right edge still runs down to y2";
    EXPECT_EQ(at(11, 50), 11) << "no bottom-left joint pixel";
    EXPECT_EQ(at(60, 21), 11) << "no top-right joint pixel";
    EXPECT_EQ(at(10, 50), 11);
    EXPECT_EQ(at(60, 22), 9);
}

TEST(ScreenMarkBarItem, Geometry) {
    struct Case {
        int item;
        BarLevel level;
        int x1, x2;
    };
    // Items are 80 pixels apart and 75 wide on both levels: main item 6 starts at 139 + 5 * 80 =
    // 539 and ends 74 further on, at 613. The box covers rows 2-23.
    const Case cases[] = {{1, BarLevel::Main, 139, 213},
                          {6, BarLevel::Main, 539, 613},
                          {1, BarLevel::Sub, 225, 299},
                          {4, BarLevel::Sub, 465, 539}};
    for (const auto& c : cases) {
        test::TestMachine m;
        m.display.graphics.fillBox(0, 0, 639, 30, 10);
        m.toolkit.markBarItem(c.item, c.level, BevelStyle::Sunken);
        EXPECT_EQ(m.pixel(c.x1, 2), 9) << c.item;
        EXPECT_EQ(m.pixel(c.x1 - 1, 2), 10) << c.item;
        EXPECT_EQ(m.pixel(c.x2, 23), 11) << c.item;
        EXPECT_EQ(m.pixel(c.x2 + 1, 23), 10) << c.item;
        EXPECT_EQ(m.pixel(c.x1 + 5, 24), 10) << c.item;
        EXPECT_EQ(m.pixel(c.x1 + 5, 1), 10) << c.item;
        // Style 2 puts the flat bar back.
        m.toolkit.markBarItem(c.item, c.level, BevelStyle::Flat);
        for (int x = c.x1; x <= c.x2; ++x) ASSERT_EQ(m.pixel(x, 2), 10) << x;
    }
}

}  // namespace
}  // namespace mabu
