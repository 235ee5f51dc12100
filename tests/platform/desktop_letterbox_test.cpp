#include <gtest/gtest.h>

#include "platform/desktop/letterbox.h"

namespace mabu::desktop {
namespace {

using Mode = ScaleChoice::Mode;

TEST(PlatformLetterbox, KeepsAWholeScaleCentred) {
    struct Case {
        int w, h, scale, x, y;
    };
    for (const Case c : {Case{1280, 800, 2, 0, 0}, Case{1920, 1080, 2, 320, 140},
                         Case{640, 400, 1, 0, 0}, Case{1279, 900, 1, 319, 250},
                         Case{2560, 1600, 4, 0, 0}, Case{3840, 2160, 5, 320, 80},
                         Case{600, 300, 1, 0, 0}}) {
        const Letterbox box = fitWhole(c.w, c.h);
        EXPECT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(box.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.y) << c.w << "x" << c.h;
        EXPECT_TRUE(box.whole());
    }
}

// Output size, choice, full screen -> the picture's factor, place and size.
TEST(PlatformLetterbox, PlacesThePictureAsChosen) {
    struct Case {
        int w, h;
        ScaleChoice choice;
        bool full;
        int scale, x, y, width, height;
    };
    const ScaleChoice automatic{}, whole{Mode::Whole, 2}, fit{Mode::Fit, 0};
    for (const Case c : {
             // A laptop's full screen fills the height: blown up, stepped down.
             Case{1366, 768, automatic, true, 3, 68, 0, 1229, 768},
             Case{1280, 800, automatic, true, 2, 0, 0, 1280, 800},  // exactly 2x: whole
             Case{1920, 1080, automatic, true, 3, 96, 0, 1728, 1080},
             Case{3840, 2160, automatic, true, 6, 192, 0, 3456, 2160},
             Case{1920, 1200, automatic, true, 3, 0, 0, 1920, 1200},
             // Wider than high: the width binds.
             Case{1000, 1000, automatic, true, 3, 0, 187, 1000, 625},
             // A window keeps the largest whole factor from 2 up...
             Case{1920, 1080, automatic, false, 2, 320, 140, 1280, 800},
             // ...and fills where only 1x fits.
             Case{1104, 690, automatic, false, 3, 0, 0, 1104, 690},
             Case{640, 400, automatic, false, 1, 0, 0, 640, 400},
             Case{700, 440, automatic, false, 12, 0, 1, 700, 438},  // just over 1x: blown up far
             Case{600, 300, automatic, true, 1, 0, 0, 640, 400},  // never below 1x
             Case{1366, 768, whole, true, 1, 363, 184, 640, 400},
             Case{1920, 1080, whole, true, 2, 320, 140, 1280, 800},
             Case{1920, 1080, fit, false, 3, 96, 0, 1728, 1080},
         }) {
        const Letterbox box = placePicture(c.w, c.h, c.choice, c.full);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.full ? " full" : "");
        EXPECT_EQ(box.scale, c.scale) << what;
        EXPECT_EQ(box.x, c.x) << what;
        EXPECT_EQ(box.y, c.y) << what;
        EXPECT_EQ(box.width, c.width) << what;
        EXPECT_EQ(box.height, c.height) << what;
    }
}

// Usable desktop area and the factor asked -> the factor the window opens at.
TEST(PlatformLetterbox, LowersAnAskedFactorToTheLargestThatFits) {
    struct Case {
        int w, h, asked, factor;
    };
    for (const Case c : {
             Case{1366, 740, 2, 1},   // a 1366x768 laptop's work area
             Case{1280, 770, 3, 1},   // 1280x800
             Case{1920, 1050, 3, 2},  // 1920x1080: 3x is 1920x1200
             Case{1920, 1050, 2, 2},
             Case{1328, 848, 2, 2},   // exactly 2x and the frame
             Case{1327, 848, 2, 1},
             Case{3840, 2100, 8, 5},
             Case{3840, 2100, 1, 1},
             Case{600, 300, 2, 1},    // never below 1x
             Case{0, 0, 4, 4},        // no desktop size known: as asked
         }) {
        EXPECT_EQ(fittingFactor(c.w, c.h, c.asked), c.factor) << c.w << "x" << c.h << " at " << c.asked;
    }
}

// Usable desktop area and choice -> the window opened.
TEST(PlatformLetterbox, OpensTheLargestWindowThatFits) {
    struct Case {
        int w, h;
        ScaleChoice choice;
        WindowSize size;
    };
    for (const Case c : {
             Case{1920, 1050, {}, {1280, 800}},
             Case{2560, 1400, {}, {1920, 1200}},
             Case{3840, 2100, {}, {3200, 2000}},
             // Only 1x fits whole: as large as the area allows instead.
             Case{1366, 740, {}, {1107, 692}},
             Case{1280, 770, {}, {1155, 722}},
             Case{600, 400, {}, {640, 400}},
             Case{0, 0, {}, {640, 400}},  // no desktop size known
             Case{1920, 1050, {Mode::Whole, 1}, {640, 400}},
             Case{2560, 1400, {Mode::Whole, 2}, {1280, 800}},  // asked for
             Case{1366, 740, {Mode::Whole, 3}, {640, 400}},    // lowered to what fits
             Case{1920, 1050, {Mode::Fit, 0}, {1603, 1002}},
         }) {
        EXPECT_EQ(startWindowSize(c.w, c.h, c.choice), c.size) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace mabu::desktop
