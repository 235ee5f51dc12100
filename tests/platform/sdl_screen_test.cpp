/*
 * Checks the arithmetic that places the 640 by 400 picture in a window, and the rules for when
 * blinking calls for a redraw.
 */
#include <gtest/gtest.h>

#include "platform/sdl/blink.h"
#include "platform/sdl/letterbox.h"

namespace mabu::sdl {
namespace {

TEST(SdlLetterbox, KeepsAWholeScaleCentred) {
    struct Case {
        int w, h, scale, x, y;
    };
    for (const Case c : {Case{1280, 800, 2, 0, 0}, Case{1920, 1080, 2, 320, 140},
                         Case{640, 400, 1, 0, 0}, Case{1279, 900, 1, 319, 250},
                         Case{2560, 1600, 4, 0, 0}, Case{3840, 2160, 5, 320, 80},
                         Case{600, 300, 1, 0, 0}}) {
        // For 1920 x 1080 the height decides: 1080 / 400 gives 2, and the margins are (1920 -
        // 1280) / 2 = 320 and (1080 - 800) / 2 = 140. Odd margins round down, and a window smaller
        // than the picture keeps scale 1 with margins of 0, not negative ones.
        const Letterbox box = fitWhole(c.w, c.h);
        EXPECT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(box.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(SdlLetterbox, StartsAtTwiceTheSizeWhereItFits) {
    EXPECT_EQ(startScale(1920, 1050), 2);
    EXPECT_EQ(startScale(1366, 740), 1);
    EXPECT_EQ(startScale(1280, 800), 1);  // no room left for the title bar
}

TEST(SdlBlink, OnlyWhatShowsDifferentlyBlinks) {
    TextLayer text;
    EXPECT_FALSE(anythingBlinks(text));

    // In these colour values 16 adds blinking and 8 reverses.
    text.setColour(7 + 16);
    text.print("   ");  // blinking blanks look the same in both phases
    EXPECT_FALSE(anythingBlinks(text));

    text.setColour(7 + 8 + 16);
    text.print(" ");  // a reversed blank is a blinking block
    EXPECT_TRUE(anythingBlinks(text));

    TextLayer letters;
    letters.setColour(6 + 16);
    letters.print("A");
    EXPECT_TRUE(anythingBlinks(letters));

    TextLayer cursor;
    cursor.setCursorVisible(true);
    EXPECT_TRUE(anythingBlinks(cursor));
}

TEST(SdlBlink, HalfASecondEachPhase) {
    EXPECT_TRUE(blinkOnAt(Milliseconds{0}));
    EXPECT_TRUE(blinkOnAt(Milliseconds{499}));
    EXPECT_FALSE(blinkOnAt(Milliseconds{500}));
    EXPECT_TRUE(blinkOnAt(Milliseconds{1000}));
    // The result always lies after the given time: 500 gives 1000, not 500 again, so a wait until
    // then is never empty.
    EXPECT_EQ(nextBlinkChange(Milliseconds{0}), Milliseconds{500});
    EXPECT_EQ(nextBlinkChange(Milliseconds{500}), Milliseconds{1000});
    EXPECT_EQ(nextBlinkChange(Milliseconds{999}), Milliseconds{1000});
}

}  // namespace
}  // namespace mabu::sdl
