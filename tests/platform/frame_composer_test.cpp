// The composer against a whole composition after each kind of change, and
// the farewell's 25-row mode.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display.h"
#include "base/encoding.h"
#include "support/household.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

std::uint32_t at(const Frame& f, int x, int y) { return f.at(x, y); }

TEST(PlatformFrameComposer, KeepsTheSameFrameAsAWholeComposition) {
    Display d{test::fonts()};
    FrameComposer composer(d);
    d.graphics.setPaletteCode(10, 0x966);
    d.graphics.fillBox(0, 0, 639, 399, 10);
    d.text.locate(3, 5);
    d.text.print(sjis("家計簿 AB"));
    composer.update();

    // The changes pile up on the same display, so their order matters: the blink phase steps need
    // the blinking Q put down before them, and the palette step recolours code 2, which filled the
    // page shown just before it. The blinkOn value goes to both the composer and the whole
    // composition.
    struct Step {
        const char* what;
        bool blinkOn;
        std::function<void(Display&)> change;
    };
    const Step steps[] = {
        {"nothing", true, [](Display&) {}},
        {"a box drawn", true, [](Display& x) { x.graphics.fillBox(100, 30, 180, 45, 3); }},
        {"a pixel at the edge", true, [](Display& x) { x.graphics.pset(639, 399, 4); }},
        {"text over the box", true, [](Display& x) { x.text.locate(2, 13); x.text.print(sjis("明細")); }},
        {"half of a kanji overwritten", true, [](Display& x) { x.text.locate(3, 6); x.text.print("x"); }},
        {"reverse and blinking", true, [](Display& x) { x.text.setColour(6 + 8 + 16); x.text.locate(10, 79); x.text.print("Q"); }},
        {"the blink phase off", false, [](Display&) {}},
        {"the blink phase on", true, [](Display&) {}},
        {"the cursor shown", true, [](Display& x) { x.text.setCursorVisible(true); x.text.locate(7, 80); }},
        {"the cursor moved", true, [](Display& x) { x.text.locate(19, 1); }},
        {"the cursor a bar", true, [](Display& x) { x.text.setCursorShape(CursorShape::Bar); }},
        {"the cursor off phase", false, [](Display&) {}},
        {"a line scrolled", true, [](Display& x) { x.text.setViewport(1, 19); x.text.locate(19, 1); x.text.newLine(); }},
        {"drawn on the hidden page", true, [](Display& x) { x.graphics.setActivePage(1); x.graphics.fillBox(0, 0, 639, 399, 2); }},
        {"the hidden page shown", true, [](Display& x) { x.graphics.setDisplayPage(1); }},
        {"the palette changed", true, [](Display& x) { x.graphics.setPaletteCode(2, 0x123); }},
        {"an image put back", true, [](Display& x) {
             const PageImage img = x.graphics.getImage(0, 0, 50, 50);
             x.graphics.setActivePage(1);
             x.graphics.fillBox(300, 300, 400, 399, 5);
             x.graphics.putImage(600, 380, img);
         }},
        {"25 rows", true, [](Display& x) { x.text.setRows(25); x.text.locate(25, 1); x.text.print("bottom"); }},
        {"20 rows again", true, [](Display& x) { x.text.setRows(20); }},
    };
    Frame whole;
    for (const Step& s : steps) {
        s.change(d);
        composer.update(s.blinkOn);
        d.compose(whole, s.blinkOn);
        // Comparing inside EXPECT_TRUE makes a failure print the step's name rather than two whole
        // frames of pixels.
        EXPECT_TRUE(composer.frame().pixels == whole.pixels && composer.frame().rgb == whole.rgb) << s.what;
    }
}

TEST(PlatformFrameComposer, ReportsOnlyWhatChanged) {
    Display d{test::fonts()};
    FrameComposer composer(d);
    // The changes come as one rectangle for each text row: 20 rows of 20 lines make the 400 lines.
    EXPECT_EQ(composer.update().size(), 20u) << "the first update is the whole frame";
    EXPECT_TRUE(composer.update().empty());

    d.text.locate(4, 10);
    d.text.print("A");
    const auto& one = composer.update();
    ASSERT_EQ(one.size(), 1u);
    // Row 4 starts at line (4 - 1) * 20 = 60 and column 10 covers x 72 to 79. The rectangle has to
    // contain that cell but may take in one neighbour on either side, hence the limit of 24
    // pixels.
    EXPECT_EQ(one[0].y, 60);
    EXPECT_EQ(one[0].height, 20);
    EXPECT_LE(one[0].x, 72);
    EXPECT_GE(one[0].x + one[0].width, 80);
    EXPECT_LE(one[0].width, 24);

    d.graphics.fillBox(0, 15, 3, 25, 1);  // rows 1 and 2, first column
    const auto& box = composer.update();
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].y, 0);
    EXPECT_EQ(box[1].y, 20);
    EXPECT_EQ(box[0].width, 8);
}

// The farewell's 25 rows of 16 pixels: the last rows and a cursor there
// stay inside the 400 lines.
TEST(PlatformFrameComposer, TwentyFiveRowsFitTheFrame) {
    test::Household h("key left\nkey return\n");
    ASSERT_TRUE(h.run());
    Display& d = h.machine.display;
    ASSERT_EQ(d.text.rows(), 25);
    Frame frame;
    d.compose(frame);
    // "ご苦労さまでした" at row 13, column 33, the cursor after it: lines 192-207.
    const std::uint32_t ground = at(frame, 0, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (at(frame, x, y) != ground) (y >= 192 && y < 208 && x >= 256 && x < 392 ? inside : outside)++;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    for (int r = 21; r <= 25; ++r) {
        d.text.locate(r, 1);
        d.text.print("H");
    }
    // No text was printed in column 80, so what lights up there is the cursor.
    d.text.locate(25, 80);
    d.compose(frame);
    for (int r = 21; r <= 25; ++r) {
        int lit = 0;
        for (int y = (r - 1) * 16; y < r * 16; ++y)
            for (int x = 0; x < 8; ++x) lit += at(frame, x, y) != ground;
        EXPECT_GT(lit, 10) << "row " << r;
    }
    // The block cursor fills the last cell down to the frame's last line.
    for (int y = 384; y < 400; ++y)
        for (int x = 632; x < 640; ++x) ASSERT_EQ(at(frame, x, y), 0xFFFFFFu) << x << "," << y;
}

}  // namespace
}  // namespace mabu
