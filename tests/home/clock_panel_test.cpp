#include <gtest/gtest.h>

#include <deque>

#include "app/start_up.h"
#include "home/side_panels.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "store/records/ledger_file.h"
#include "support/closing_keys.h"
#include "support/household.h"

namespace mabu {
namespace {

// The clock panel's face as drawn for a given time, for comparison.
std::vector<int> clockPixels(const test::TestMachine& m) {
    // Both bounds are inclusive, giving 22 rows of 115 pixels, the same corners as the sunken box
    // drawn in the midnight test.
    std::vector<int> pixels;
    for (int y = 231; y <= 252; ++y)
        for (int x = 516; x <= 630; ++x) pixels.push_back(m.pixel(x, y));
    return pixels;
}

std::vector<int> clockShowing(const std::string& time) {
    test::TestMachine m("clock 1993-05-17 " + time + "\n");
    m.backend.runPrelude();
    m.toolkit.setPalette(1);
    ProgramState state(m.machine, ".");
    drawClockPanel(state);
    return clockPixels(m);
}

TEST(HomeClockPanel, AMinuteOfWaitingMovesTheClockOn) {
    test::Household h("wait 60\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.lastMinute, "06");
    EXPECT_EQ(clockPixels(h.machine), clockShowing("09:06:00"));
    // Without this the comparison above could pass even if the minute never reached the panel.
    EXPECT_NE(clockShowing("09:06:00"), clockShowing("09:05:00"));
}

TEST(HomeClockPanel, ATickInTheSameMinuteDrawsNothing) {
    test::TestMachine m("clock 1993-05-17 09:05:00\n");
    m.backend.runPrelude();
    ProgramState state(m.machine, ".");
    drawClockPanel(state);
    // A marker inside the face: a redraw would paint over it, so its survival shows that the tick
    // drew nothing.
    m.display.graphics.pset(540, 240, 4);
    clockTick(state);
    EXPECT_EQ(m.pixel(540, 240), 4);
    drawClockPanel(state);  // always draws
    EXPECT_NE(m.pixel(540, 240), 4);
}

TEST(HomeClockPanel, MidnightShowsZeroHours) {
    test::TestMachine m("clock 1993-05-17 00:00:30\n");
    m.backend.runPrelude();
    ProgramState state(m.machine, ".");
    drawClockPanel(state);
    test::TestMachine ref;
    int x = 532;
    ref.toolkit.drawBevelBox(452, 226, 639, 257, BevelStyle::RaisedPanel);
    ref.toolkit.drawBevelBox(516, 231, 630, 252, BevelStyle::Sunken);
    ref.toolkit.drawText(x, 234, sjis("00 時 00 分"), 15);
    // The text is eleven half-width cells of 8 pixels, so it spans x 532 to 619.
    for (int y = 234; y < 250; ++y)
        for (int px = 532; px < 620; ++px) ASSERT_EQ(m.pixel(px, y), ref.pixel(px, y)) << px << "," << y;
}

using test::ClosingKeys;

TEST(HomeQuit, ClosingTheWindowSavesTheMonth) {
    test::Household h("");
    // Booked out of date order, so that 0503 can only come first if the records were sorted.
    h.book(93, 5, {{"0520", 3, 100, std::string(40, ' ')}, {"0503", 4, 200, std::string(40, ' ')}});
    ClosingKeys keys({keys::kRight, keys::kLeft});
    test::TestMachine& tm = h.machine;
    Machine closing(tm.display, Services{keys, tm.backend, tm.backend, tm.backend, tm.backend});
    ProgramState state(closing, h.folder.path());
    EXPECT_THROW(runHousehold(state), QuitRequested);
    EXPECT_EQ(test::readBytes(h.area() / "mdat05").substr(50, 4), "0503") << "saved sorted";
}

}  // namespace
}  // namespace mabu
