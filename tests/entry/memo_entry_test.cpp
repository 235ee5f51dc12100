/*
 * Drives the input menu's memo list with scripted keys on a simulated household, then checks the
 * screen, the program's state and the month's memo file. Scripts go through kOpenMemoEntry and add
 * the keys of the case, while memo() builds padded texts both for files laid out beforehand and
 * for expected results. Edits change the memos in memory first; the file receives them when the
 * list is left or the program ends, so a script that stops inside the list still finds the old
 * file.
 */
#include "entry/memo_entry.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/start_up.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "store/records/memo_file.h"
#include "support/household.h"
#include "support/key_runs.h"

namespace mabu {
namespace {

// Main menu item 1, then the input sub-menu's item 2.
const std::string kOpenMemoEntry = "key return\nkey right\nkey return\n";

std::string memo(const std::string& utf8) {
    std::string text = sjis(utf8);
    // Padding follows the conversion because the width counts Shift-JIS bytes, not characters: 本
    // takes two bytes and gets 68 spaces.
    text.resize(kMemoBytes, ' ');
    return text;
}

// 31 memos, each naming its day, as the file holds them.
std::string memoFileOfDays() {
    std::string file;
    for (int d = 1; d <= kMemoDays; ++d) file += memo("day " + std::to_string(d));
    return file;
}

// The list row the bar stands on; 0 when none.
int barRow(const test::Household& h) {
    // Samples one pixel in each list row. Rows are 20 pixels high and counted from 1, so row 3 is
    // probed at y = 50 and row 18 at y = 350; colour 9 marks the bar.
    int row = 0;
    for (int r = 3; r <= 18; ++r)
        if (h.machine.pixel(100, 20 * (r - 1) + 10) == 9) row = r;
    return row;
}

// The top row reads like "  5/ 2  ": the day stands in columns 4 and 5, and stoi skips the blank
// before a single digit.
int firstListedDay(const test::Household& h) { return std::stoi(h.row(3).substr(4, 2)); }

// Keys typed one after another: the list drops keys typed ahead whenever it
// is drawn again.
std::string typed(const char* key, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += std::string("key ") + key + "\n";
    return script;
}

TEST(EntryMemoEntry, TheListShowsTheWorkingDayOnItsBar) {
    struct Case {
        const char* date;
        int firstDay;
        int barRow;
    };
    // Sixteen days fit in rows 3 to 18. Day 5 leaves day 1 on top, so its bar is at 3 + 4 = 7; day
    // 20 goes to the last row, which makes 20 - 15 = 5 the first day listed.
    for (const Case c : {Case{"1993-05-05", 1, 7}, {"1993-05-20", 5, 18}, {"1993-05-31", 16, 18}}) {
        test::Household h(std::string("clock ") + c.date + " 09:00:00\n" + kOpenMemoEntry);
        h.book(93, 5, {});
        test::writeBytes(h.area() / "memo05", memoFileOfDays());
        EXPECT_FALSE(h.run());
        const std::string day = std::to_string(c.firstDay);
        EXPECT_EQ(h.row(3).substr(0, 8), "  5/" + std::string(2 - day.size(), ' ') + day + "  ") << c.date;
        EXPECT_EQ(h.row(18).substr(8, kMemoBytes), memo("day " + std::to_string(c.firstDay + 15))) << c.date;
        EXPECT_EQ(h.row(18).substr(8 + kMemoBytes), "  ") << "the memo ends in column 78, " << c.date;
        EXPECT_EQ(barRow(h), c.barRow) << c.date;
        EXPECT_EQ(h.colour(3, 1), 7);
        EXPECT_EQ(h.row(20).substr(5, 6), sjis("[↑↓]"));
        EXPECT_EQ(h.colour(20, 6), 6);
    }
}

TEST(EntryMemoEntry, TheBarScrollsTheListPastItsFirstAndLastRow) {
    struct Case {
        std::string keys;  // from day 17, days 2 to 17 listed
        int firstDay;
        int barRow;
    };
    // Moves inside the window keep the first day: 15 ups take the bar from row 18 to row 3 with
    // day 2 still on top, and the 16th scrolls to day 1. At either end of the month further keys
    // change nothing.
    const Case cases[] = {
        {"", 2, 18},
        {typed("down", 1), 3, 18},
        {typed("up", 15), 2, 3},
        {typed("up", 16), 1, 3},
        {typed("up", 30), 1, 3},
        {typed("down", 14), 16, 18},
        {typed("down", 20), 16, 18},
        {typed("down", 14) + typed("up", 16), 15, 3},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenMemoEntry + c.keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(firstListedDay(h), c.firstDay) << c.keys;
        EXPECT_EQ(barRow(h), c.barRow) << c.keys;
    }
}

TEST(EntryMemoEntry, TheClockAndTheCalculatorRestWhileOpen) {
    test::Household open(kOpenMemoEntry);
    EXPECT_FALSE(open.run());
    EXPECT_EQ(open.machine.machine.timer(), TrapState::Stopped);
    EXPECT_EQ(open.machine.machine.hotKey(), TrapState::Off);

    test::Household left(kOpenMemoEntry + "key esc\n");
    EXPECT_FALSE(left.run());
    EXPECT_EQ(left.machine.machine.timer(), TrapState::On);
    EXPECT_EQ(left.machine.machine.hotKey(), TrapState::On);
    EXPECT_EQ(left.state->menuSelection, 2) << "the sub-menu cursor stays on メモ入力";
}

TEST(EntryMemoEntry, AMemoIsStoredAsExactly70Bytes) {
    const std::string full35 = "家計簿を毎日つけて無駄遣いを減らし来月こそは旅行の費用を貯めたいのだ。";
    struct Case {
        std::string typed;  // on day 17's memo, then the key that ends the editor
        std::string stored;
    };
    const Case cases[] = {
        {"type " + full35 + "\nkey return\n", sjis(full35)},
        {"type 米 2kg\nkey esc\n", memo("米 2kg")},
        {"type 本\nkey down\n", memo("本")},
        {"type 前の  \nkey return\n", memo("前の")},
    };
    ASSERT_EQ(sjis(full35).size(), kMemoBytes);
    for (const Case& c : cases) {
        // The final Esc leaves the list, which is when the file is written; in the case that
        // itself ends in Esc, the first one closes just the editor.
        test::Household h(kOpenMemoEntry + "key return\n" + c.typed + "key esc\n");
        h.book(93, 5, {});
        EXPECT_FALSE(h.run());
        const std::string file = test::readBytes(h.area() / "memo05");
        ASSERT_EQ(file.size(), kMemoFileBytes) << c.typed;
        // Day 17 is record 16 counted from 0, so it starts at byte 16 * 70 = 1120.
        EXPECT_EQ(file.substr(16 * kMemoBytes, kMemoBytes), c.stored) << c.typed;
        EXPECT_EQ(file.substr(0, 16 * kMemoBytes), std::string(16 * kMemoBytes, ' ')) << c.typed;
        EXPECT_EQ(h.machine.events.str(), "beep\nime on\nime off\n") << c.typed;
    }
}

TEST(EntryMemoEntry, EditsStartFromTheFileAndStayOnTheirDay) {
    // End puts the cursor behind the text, not behind its padding, so "!" follows "day 17"
    // directly. Without End, typing starts before the first character.
    test::Household h(kOpenMemoEntry + "key return\nkey end\ntype !\nkey return\nkey down\nkey return\ntype x\nkey up\n");
    h.book(93, 5, {});
    test::writeBytes(h.area() / "memo05", memoFileOfDays());
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->household.memos.texts[17], memo("day 17!"));
    EXPECT_EQ(h.state->household.memos.texts[18], memo("xday 18")) << "the bar stays on day 18";
    EXPECT_EQ(barRow(h), 18);
    EXPECT_EQ(test::readBytes(h.area() / "memo05"), memoFileOfDays()) << "written only on leaving";
}

TEST(EntryMemoEntry, DaysAFebruaryLacksAreWrittenBackAsRead) {
    // February 1993 has 28 days, so 30 downs from day 10 stop on day 28 and the x goes there.
    test::Household h("clock 1993-02-10 09:00:00\n" + kOpenMemoEntry + typed("down", 30) + "key return\ntype x\nkey return\nkey esc\n");
    h.book(93, 2, {});
    const std::string before = memoFileOfDays();
    test::writeBytes(h.area() / "memo02", before);
    EXPECT_FALSE(h.run());
    std::string expected = before;
    // Record 27 is day 28. Records 28 to 30 belong to no day of this month and must survive the
    // rewrite.
    expected.replace(27 * kMemoBytes, kMemoBytes, memo("xday 28"));
    EXPECT_EQ(test::readBytes(h.area() / "memo02"), expected);
}

TEST(EntryMemoEntry, EndingTheProgramKeepsTheMemosAsTyped) {
    // Main menu, input menu, memo entry, day 17 edited, day 18 edited, escape.
    const std::deque<std::string> keys = {keys::kReturn, keys::kRight, keys::kReturn, keys::kReturn, "a",
                                          keys::kReturn, keys::kDown,  keys::kReturn, "b",          keys::kReturn,
                                          keys::kEscape};
    // Kept from the moment they are typed, even with the editor still open.
    constexpr int kFirstTyped = 5, kSecondTyped = 9;
    // The "a" is the fifth key used and the "b" the ninth, hence the two limits; below them the
    // day must still be blank. The file must have its full size even if the program ended before
    // memo entry was opened.
    test::endAtEveryKeyRead(keys, [](test::Household&) {}, [](test::Household& h, int used, int read) {
        const std::string file = test::readBytes(h.area() / "memo05");
        ASSERT_EQ(file.size(), kMemoFileBytes) << "ended at key read " << read;
        EXPECT_EQ(file.substr(16 * kMemoBytes, kMemoBytes), used >= kFirstTyped ? memo("a") : memo(""))
            << "ended at key read " << read;
        EXPECT_EQ(file.substr(17 * kMemoBytes, kMemoBytes), used >= kSecondTyped ? memo("b") : memo(""))
            << "ended at key read " << read;
    });
}

}  // namespace
}  // namespace mabu
