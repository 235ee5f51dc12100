/*
 * Checks when the hot key and timer handlers run. A key passes through filterKey, which swallows
 * the hot key and remembers it, and serve later runs what is due. The first two tests drive Events
 * directly; the others go through a test machine, whose clock moves on by scripted waits and
 * pauses instead of real time.
 */
#include "platform/events.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

TEST(PlatformEvents, HotKeyTrapStates) {
    Events e;
    int calls = 0;
    e.onHotKey([&] { ++calls; });
    EXPECT_EQ(e.filterKey(keys::kHotKey), keys::kEnd) << "off: the key closes like End";
    e.setHotKey(TrapState::Stopped);
    EXPECT_EQ(e.filterKey(keys::kHotKey), "");
    e.serve(Milliseconds{0});
    EXPECT_EQ(calls, 0) << "stopped: remembered, not run";
    e.setHotKey(TrapState::On);
    e.serve(Milliseconds{0});
    EXPECT_EQ(calls, 1);
    e.serve(Milliseconds{0});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.filterKey("a"), "a");
}

TEST(PlatformEvents, HandlerIsNotReenteredFromItsOwnWaits) {
    Events e;
    int depth = 0, maxDepth = 0;
    // The handler presses its own hot key and serves again. If the inner serve ran the handler,
    // the calls would nest without end.
    e.onHotKey([&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        e.filterKey(keys::kHotKey);
        e.serve(Milliseconds{0});
        --depth;
    });
    e.setHotKey(TrapState::On);
    e.filterKey(keys::kHotKey);
    e.serve(Milliseconds{0});
    EXPECT_EQ(maxDepth, 1);
}

TEST(PlatformEvents, TimerEveryFiveSecondsOfWaiting) {
    // 17 seconds of waiting on a key wait fire the timer three times.
    test::TestMachine m("wait 17\nkey return\n");
    int ticks = 0;
    m.machine.onTimer([&] { ++ticks; });
    m.machine.setTimer(TrapState::On);
    EXPECT_EQ(m.machine.nextKey(), keys::kReturn);
    // Ticks fall at 5, 10 and 15 seconds; the last 2 seconds are too few for a fourth.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(m.backend.timeText(), "09:05:17");
}

TEST(PlatformEvents, EditorStyleWaitServesNothing) {
    test::TestMachine m("wait 12\nkey calc\nkey return\n");
    int ticks = 0, hot = 0;
    m.machine.onTimer([&] { ++ticks; });
    m.machine.onHotKey([&] { ++hot; });
    m.machine.setTimer(TrapState::On);
    m.machine.setHotKey(TrapState::On);
    EXPECT_EQ(m.machine.nextKey(false), keys::kReturn);
    EXPECT_EQ(ticks + hot, 0);
    m.machine.serveEvents();
    // Twelve seconds span two periods, yet one tick runs: missed ticks do not pile up.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hot, 1) << "the hot key is taken up afterwards";
}

TEST(PlatformEvents, PauseAdvancesTimeAndServesTheTimer) {
    test::TestMachine m;
    int ticks = 0;
    m.machine.onTimer([&] { ++ticks; });
    m.machine.setTimer(TrapState::On);
    m.machine.pause(Milliseconds{4000});
    EXPECT_EQ(ticks, 0);
    m.machine.pause(Milliseconds{1000});
    // Waiting adds up across pauses: 4000 ms and 1000 ms reach the 5 seconds.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(m.backend.timeText(), "09:05:05");
}

}  // namespace
}  // namespace mabu
