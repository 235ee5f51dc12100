/*
 * Checks when a text screen needs redrawing for blinking and at which times the phase changes.
 * Plain blanks do not count, while letters, reversed blanks and a visible cursor do.
 */
#include <gtest/gtest.h>

#include "platform/desktop/blink.h"

namespace mabu::desktop {
namespace {

TEST(PlatformBlink, OnlyWhatShowsDifferentlyBlinks) {
    TextLayer text;
    EXPECT_FALSE(anythingBlinks(text));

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

TEST(PlatformBlink, HalfASecondEachPhase) {
    EXPECT_TRUE(blinkOnAt(Milliseconds{0}));
    EXPECT_TRUE(blinkOnAt(Milliseconds{499}));
    EXPECT_FALSE(blinkOnAt(Milliseconds{500}));
    EXPECT_TRUE(blinkOnAt(Milliseconds{1000}));
    // The next change always lies after the given time: at 500 exactly the answer is 1000, not
    // 500.
    EXPECT_EQ(nextBlinkChange(Milliseconds{0}), Milliseconds{500});
    EXPECT_EQ(nextBlinkChange(Milliseconds{500}), Milliseconds{1000});
    EXPECT_EQ(nextBlinkChange(Milliseconds{999}), Milliseconds{1000});
}

}  // namespace
}  // namespace mabu::desktop
