/*
 * Checks the backend that runs without a window: keys and clock come from a script, events go out
 * as lines of text, and print jobs are appended to a file. The printer tests build the backend
 * directly and read its event stream and file afterwards. The clock and key tests go through a
 * TestMachine, where nextKey works through the script until it runs out, and the last test looks
 * at the parsed script alone.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/keys.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(PlatformHeadless, PrinterAppendsTheExactBytesAndReportsTheJob) {
    const test::TempFolder folder;
    const fs::path file = folder.path() / "printer.out";
    // The temporary stream closes at the end of this statement, so "old" is in the file before the
    // backend opens it.
    std::ofstream(file, std::ios::binary) << "old";
    std::ostringstream events;
    Display display(test::fonts());
    headless::HeadlessBackend backend(display, {}, events, file);
    // The explicit length keeps the zero byte and the form feed after it; without it the string
    // would end after five bytes.
    const std::string job("a\r\n\x89\xc6\0\x0c", 7);
    const PrintResult result = backend.print("ledger", job);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.note, "") << "the event line tells; the screen shows nothing";
    backend.beep();
    backend.setActive(true);
    backend.setActive(false);
    EXPECT_EQ(events.str(), "print 7\nbeep\nime on\nime off\n");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "old" + job);
}

TEST(PlatformHeadless, APrinterFileThatCannotBeWrittenIsReported) {
    std::ostringstream events;
    Display display(test::fonts());
    // The folder "missing" is not created, so the file cannot be opened.
    headless::HeadlessBackend backend(display, {}, events, fs::path(::testing::TempDir()) / "missing" / "printer.out");
    const PrintResult result = backend.print("ledger", "x\r\n\f");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.note, "印刷を printer.out に書けませんでした");
    // The event line is written even when the job fails, and counts its 4 bytes.
    EXPECT_EQ(events.str(), "print 4\n");
}

TEST(PlatformHeadless, ClockCommandAndDateTexts) {
    test::TestMachine m("clock 2008-02-29 23:59:58\nwait 3\nkey return\n");
    m.backend.runPrelude();
    EXPECT_EQ(m.backend.dateText(), "2008-02-29");
    EXPECT_DOUBLE_EQ(m.backend.secondsSinceMidnight(), 86398.0);
    // Reaching the return key means passing the 3 second wait first, which carries 23:59:58 over
    // midnight and from the leap day into March.
    m.machine.nextKey();
    EXPECT_EQ(m.backend.dateText(), "2008-03-01");
    EXPECT_EQ(m.backend.timeText(), "00:00:01");
}

TEST(PlatformHeadless, ExhaustedScriptStopsTheWait) {
    test::TestMachine m("key up\n");
    m.machine.nextKey();
    EXPECT_THROW(m.machine.nextKey(), headless::ScriptExhausted);
}

TEST(PlatformHeadless, AKeyCountQueuesTheKeyThatManyTimes) {
    test::TestMachine m("key up 3\nkey down\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.machine.nextKey(), keys::fromName("up")) << i;
    EXPECT_EQ(m.machine.nextKey(), keys::fromName("down"));
    EXPECT_THROW(m.machine.nextKey(), headless::ScriptExhausted);
}

TEST(PlatformHeadless, ManyLargestRepeatsParseWithoutCopyingTheKey) {
    // Copied out, these lines would be 200 million keys before the run.
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "key down " + std::to_string(headless::kMaxKeyRepeat) + "\n";
    const auto lines = headless::parseScript(script);
    ASSERT_EQ(lines.size(), 2000u);
    // The count stays beside a single copy of the key, so memory does not grow with the repeat.
    const auto& keys = std::get<headless::QueueKeys>(lines.back().command);
    EXPECT_EQ(keys.keys.size(), 1u);
    EXPECT_EQ(keys.repeat, headless::kMaxKeyRepeat);
}

}  // namespace
}  // namespace mabu
