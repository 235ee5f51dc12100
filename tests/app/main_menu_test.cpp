/*
 * Plays scripted keys against a temporary household and checks the start, the main menu and the
 * way out. Each test gives its keys to a test::Household, puts the files it needs in place, calls
 * run() and then reads what is left: files, state, screen rows and traps. run() returns true when
 * the keys closed the program from the menu, and false when they ran out before that.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "home/year_area_prompt.h"
#include "base/encoding.h"
#include "store/records/ledger_record.h"
#include "store/household/month_data.h"
#include "support/household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(AppStartUp, EmptyFolderGetsItsYearAreaAndTheMainMenu) {
    test::Household h("");
    EXPECT_FALSE(h.run());
    for (const char* f : {"yosdt", "ruidt", "mdat05", "memo12"}) EXPECT_TRUE(fs::exists(h.area() / f)) << f;
    EXPECT_EQ(h.state->household.date.year, 93);
    EXPECT_EQ(h.state->household.date.month, 5);
    EXPECT_EQ(h.state->household.date.day, 17);
    EXPECT_EQ(h.machine.display.graphics.displayPage(), 0);
    EXPECT_EQ(h.machine.display.text.rows(), 20);
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キーで処理項目"));
    EXPECT_EQ(h.row(3).substr(2, 4), " 1  ");
    EXPECT_EQ(h.row(18).substr(30, 14), sjis("■　収  支  計"));
    EXPECT_EQ(h.markedItem(BarLevel::Main, 6), 1);
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_EQ(h.machine.machine.timer(), TrapState::On);
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::On);
}

TEST(AppStartUp, AMissingItemMasterIsFatal) {
    test::Household h("");
    // Has to come between building the household and run(), which is where the missing file is
    // met.
    fs::remove(h.folder.path() / "komoku.dat");
    EXPECT_EQ(test::fatalCode([&] { h.run(); }), ErrorCode::FileNotFound);
}

TEST(AppMainMenu, CursorWrapsAndIgnoresOtherKeys) {
    struct Case {
        const char* keys;
        int selection;
    };
    // Six items, starting at 1: left wraps to 6, five steps right reach 6 and a sixth wraps to 1.
    // Two right and one left go 1, 3, 2.
    const Case cases[] = {{"key left\n", 6},
                          {"key right 5\n", 6},
                          {"key right 6\n", 1},
                          {"key right 2\nkey left\n", 2},
                          {"key esc\nkey up\nkey down\ntype 3\n", 1}};
    for (const auto& c : cases) {
        test::Household h(c.keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(h.state->menuSelection, c.selection) << c.keys;
        EXPECT_EQ(h.markedItem(BarLevel::Main, 6), c.selection) << c.keys;
    }
}

TEST(AppShutDown, FarewellAndSortedLedger) {
    // Two lines booked out of order: the farewell writes them sorted.
    test::Household h("key left\nkey return\n");
    GuidanceYearAreaPrompt prompt(h.state->toolkit);
    // The year area must exist before saveMonth can write the month into it.
    ensureYearDataArea(h.folder.path(), 93, true, prompt, {});
    MonthLedger ledger;
    ledger.lineCount = 2;
    ledger.lines[1] = {"0520", 3, 100, std::string(40, ' ')};
    ledger.lines[2] = {"0503", 4, 200, std::string(40, ' ')};
    {
        MonthMemos memos;
        memos.texts.fill(std::string(70, ' '));
        saveMonth(h.folder.path(), 93, 5, ledger, memos, {});
    }
    // saveMonth sorts; write the unsorted order back record by record.
    const fs::path file = h.area() / "mdat05";
    std::string bytes = test::readBytes(file);
    // Records are 50 bytes and the first line is the second record, so the lines start at 50 and
    // 100. Both are copied out before either is overwritten.
    const std::string first = bytes.substr(50, 50), second = bytes.substr(100, 50);
    bytes.replace(50, 50, second);
    bytes.replace(100, 50, first);
    test::writeBytes(file, bytes);
    // Makes sure the file really is out of order; otherwise the check after the run would prove
    // nothing.
    ASSERT_EQ(test::readBytes(file).substr(50, 4), "0520");

    // Left wraps from item 1 to 6, and return on 6 ends the program, hence true.
    EXPECT_TRUE(h.run());
    EXPECT_EQ(h.machine.display.text.rows(), 25);
    EXPECT_EQ(h.row(13).substr(32, 16), sjis("ご苦労さまでした"));
    EXPECT_EQ(h.colour(13, 33), 23);
    EXPECT_EQ(h.row(12), std::string(80, ' '));
    EXPECT_EQ(h.machine.machine.timer(), TrapState::Off);
    EXPECT_TRUE(h.machine.display.text.cursorVisible());
    const std::string saved = test::readBytes(file);
    EXPECT_EQ(saved.substr(50, 4), "0503");
    EXPECT_EQ(saved.substr(100, 4), "0520");
}

}  // namespace
}  // namespace mabu
