/*
 * Runs the correction screen with scripted keys on a household booked beforehand, then compares
 * what is left: the ledger files byte by byte, the actuals in memory and on disk, and the screen's
 * text, colours and bar. Expected files are mostly built from the bytes read before the run,
 * changed by the helpers where a change is due. A plain script shows the state after its last key;
 * WatchedRun also calls a function before each key, and endAtEveryKeyRead ends the program at one
 * key read after another, for tests of what is on disk in between.
 */
#include "entry/correction.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "app/start_up.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "store/records/amount_files.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"
#include "store/household/totals.h"
#include "support/closing_keys.h"
#include "support/key_runs.h"
#include "support/household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Main menu item 1, then the input sub-menu's item 3.
const std::string kOpenCorrection = "key return\nkey right 2\nkey return\n";

// The note is converted to Shift-JIS and filled with spaces to its fixed width, so that a line
// built here equals byte for byte one the program writes. resize would also cut a longer note. key
// is month and day, "0517" for 17 May.
LedgerLine line(const char* key, int item, float amount, const std::string& note = "") {
    std::string padded = sjis(note);
    padded.resize(kNoteBytes, ' ');
    return {key, item, amount, padded};
}

std::string record(const LedgerLine& l) { return encodeLedgerRecord(l); }

std::string withCount(std::string file, int count) {
    putInt16(file, 0, static_cast<std::int16_t>(count));
    return file;
}

// The record bytes of lines 1 to the header's count.
std::vector<std::string> fileRecords(const fs::path& path) {
    const std::string file = test::readBytes(path);
    std::vector<std::string> records;
    for (int i = 1; i <= readInt16(file); ++i) records.push_back(file.substr(50 * static_cast<std::size_t>(i), 50));
    return records;
}

std::vector<std::string> memoryRecords(const MonthLedger& ledger) {
    std::vector<std::string> records;
    for (int i = 1; i <= ledger.lineCount; ++i) records.push_back(record(ledger.lines[static_cast<std::size_t>(i)]));
    return records;
}

// Start-up and the main menu on the household's folder with watched keys;
// ends without the quit saves, so the files show what the screens wrote.
struct WatchedRun {
    WatchedRun(test::Household& h, std::deque<std::string> keys, std::function<void(int)> beforeKey)
        : watched(std::move(keys), 0, std::move(beforeKey)), program(h, watched), state(program.state) {}
    void run() {
        try {
            startUp(state);
            mainLoop(state);
        } catch (const QuitRequested&) {
        }
    }
    // The order of these members matters: program is built on watched, state refers into program,
    // and members are initialised in the order they are declared.
    test::KeysEndingAtRead watched;
    test::KeyRun program;
    ProgramState& state;
};

const std::deque<std::string> kOpenKeys = {keys::kReturn, keys::kRight, keys::kRight, keys::kReturn};

std::deque<std::string> openAnd(std::initializer_list<std::string> more) {
    std::deque<std::string> keys = kOpenKeys;
    keys.insert(keys.end(), more);
    return keys;
}

// x1..x2 of the colour-9 bar on a text row of the ruled panel; {0, 0} when
// the row has none.
std::pair<int, int> barSpan(const test::Household& h, int row) {
    // Reads one line of pixels through the middle of the text row, 20 pixels high: row 4 is read
    // at y = 70. The scan starts at x = 4, so 0 is free to mean that no bar was found.
    int x1 = 0, x2 = 0;
    for (int x = 4; x <= 635; ++x)
        if (h.machine.pixel(x, 20 * (row - 1) + 10) == 9) {
            if (!x1) x1 = x;
            x2 = x;
        }
    return {x1, x2};
}

// Looks at the 16 list rows, 3 to 18, and gives 0 when none has a bar. With two bars it gives the
// lower one, so a test that must rule out a second bar has to look at the other rows itself.
int barRow(const test::Household& h) {
    int row = 0;
    for (int r = 3; r <= 18; ++r)
        if (barSpan(h, r).first) row = r;
    return row;
}

int listedLine(const test::Household& h, int row) { return std::stoi(h.row(row).substr(2, 3)); }

std::string typed(const char* key, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += std::string("key ") + key + "\n";
    return script;
}

const std::string kGuidance = sjis("[←→↑↓]キーでデータを選択し、[CR]を押して下さい。[ESC]キーで戻ります。");

TEST(EntryCorrection, AMonthWithoutLinesOnlyBeeps) {
    test::Household h(kOpenCorrection);
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.beeps(), 2) << "start-up and the refusal";
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キ－で処理項目"));
    EXPECT_EQ(h.machine.machine.timer(), TrapState::On);
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::On);
}

TEST(EntryCorrection, TheListOpensOnTheNewestLine) {
    struct Case {
        std::string keys;
        int firstListed;
        int barRow;
    };
    const Case cases[] = {
        {"", 25, 18},
        {typed("down", 1), 25, 18},
        {typed("up", 15), 25, 3},
        {typed("up", 16), 24, 3},
        {typed("up", 16) + typed("down", 16), 25, 18},
        {typed("up", 45), 1, 3},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + c.keys);
        h.book(93, 5, {});
        MonthLedger ledger;
        for (int i = 1; i <= 40; ++i) addLedgerLine(h.folder.path(), 93, 5, ledger, line("0501", 1, 10.0f * i), {});
        EXPECT_FALSE(h.run());
        EXPECT_EQ(listedLine(h, 3), c.firstListed) << c.keys;
        EXPECT_EQ(listedLine(h, 18), c.firstListed + 15) << c.keys;
        EXPECT_EQ(barRow(h), c.barRow) << c.keys;
        EXPECT_EQ(h.row(20).substr(7, kGuidance.size()), kGuidance);
        EXPECT_EQ(h.machine.machine.timer(), TrapState::Stopped);
        EXPECT_EQ(h.machine.machine.hotKey(), TrapState::Off);
    }
}

TEST(EntryCorrection, EachPartOfTheLineHasItsBarAndMark) {
    struct Case {
        std::string keys;
        int row, x1, x2;
        const char* mark;
        int markColour;  // scheme 2: correct 5, cancel 4, both blinking
    };
    // The first four cases are the parts in the order right steps through them: date, amount,
    // note, and the whole line to cancel it. The fourth right is back on the date, and one left
    // from there is the cancellation. Up changes the line but keeps the part. The mark's colours
    // are 16 for blinking plus the colour itself, 16 + 5 = 21 and 16 + 4 = 20.
    const Case cases[] = {
        {"", 5, 55, 110, "[訂正]", 21},
        {typed("right", 1), 5, 230, 285, "[訂正]", 21},
        {typed("right", 2), 5, 300, 635, "[訂正]", 21},
        {typed("right", 3), 5, 4, 635, "[取消]", 20},
        {typed("left", 1), 5, 4, 635, "[取消]", 20},
        {typed("right", 4), 5, 55, 110, "[訂正]", 21},
        {typed("left", 2), 5, 300, 635, "[訂正]", 21},
        {typed("left", 1) + typed("left", 2), 5, 230, 285, "[訂正]", 21},
        {typed("right", 3) + typed("up", 1), 4, 4, 635, "[取消]", 20},
        {typed("up", 2) + typed("right", 1), 3, 230, 285, "[訂正]", 21},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + c.keys);
        test::writeBytes(h.folder.path() / "mabu.cnf", "2\r\n");
        h.book(93, 5, {line("0501", 1, 1), line("0502", 2, 2), line("0503", 3, 3)});
        EXPECT_FALSE(h.run());
        EXPECT_EQ(barRow(h), c.row) << c.keys;
        EXPECT_EQ(barSpan(h, c.row), std::make_pair(c.x1, c.x2)) << c.keys;
        for (int r = 3; r <= 18; ++r)
            if (r != c.row) {
                EXPECT_EQ(barSpan(h, r).first, 0) << "the earlier bar removed, " << c.keys;
            }
        EXPECT_EQ(h.row(20).substr(0, 6), sjis(c.mark)) << c.keys;
        EXPECT_EQ(h.colour(20, 1), c.markColour) << c.keys;
    }
}

TEST(EntryCorrection, MarkColoursFollowThePaletteLoaded) {
    struct Case {
        int value;
        int cancelMark, correctMark;
    };
    const Case cases[] = {{1, 7, 7}, {0, 4, 5}, {2, 4, 5}, {-3, 4, 5}};
    for (const auto& c : cases) {
        test::TestMachine m;
        m.toolkit.setPalette(c.value);
        EXPECT_EQ(correctionMarkColours(m.toolkit.loadedScheme).cancel, c.cancelMark) << c.value;
        EXPECT_EQ(correctionMarkColours(m.toolkit.loadedScheme).correct, c.correctMark) << c.value;
    }
}

TEST(EntryCorrection, ADateInTheMonthIsRewrittenInPlace) {
    struct Case {
        const char* key;    // the line's date key before
        std::string typed;  // in the month field, then the day field
        const char* after;
    };
    // Return or escape in the month field keeps a good month and goes on to the day, and a day of
    // 0 keeps the old day. A day that cannot be is asked again within the same script: 45 is
    // refused, then 31 is taken.
    const Case cases[] = {
        {"0517", "key return\ntype 20\nkey return\n", "0520"},
        {"0517", "key esc\nkey esc\n", "0517"},
        {"0517", "type 5\nkey return\ntype 0\nkey return\n", "0517"},
        {"0517", "key return\ntype 45\nkey return\ntype 31\nkey return\n", "0531"},
        {"0517", "key return\ntype -5\nkey return\ntype 1\nkey return\n", "0501"},
        {"0517", "type 13\nkey return\nkey return\ntype 5\nkey return\ntype 9\nkey return\n", "0509"},
        // An old file's impossible day or month: escape leaves it as it was.
        {"0545", "key esc\nkey esc\n", "0545"},
        {"0545", "key esc\ntype 15\nkey return\n", "0515"},
        {"1305", "key esc\n", "1305"},
        {"0531", "type 4\nkey return\nkey esc\n", "0531"},  // April has no 31st: nothing changes
    };
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + "key return\n" + c.typed);
        h.book(93, 5, {line("0503", 2, 50), line(c.key, 1, 100, "memo")});
        const std::string before = test::readBytes(h.area() / "mdat05");
        EXPECT_FALSE(h.run());
        const LedgerLine expected = line(c.after, 1, 100, "memo");
        std::string file = before;
        // The line is the second one, so its record is bytes 100 to 149. It is rewritten where it
        // stands: 0501 stays after the other line's 0503, as a change within the month does not
        // sort.
        file.replace(100, 50, record(expected));
        EXPECT_EQ(test::readBytes(h.area() / "mdat05"), file) << c.typed;
        EXPECT_EQ(h.row(4).substr(8, 5), std::string(c.after).insert(2, "/")) << c.typed;
        EXPECT_EQ(barRow(h), 4) << "the line keeps its place, " << c.typed;
        EXPECT_EQ(h.state->household.actuals.amounts[1][5], 100) << c.typed;
    }
}

TEST(EntryCorrection, ADayTheMonthLacksIsRefusedWithAWordAndAskedAgain) {
    // This run stops in the day field without a refusal. Its beeps are the base, so each refusal
    // below must add exactly one.
    test::Household quiet(kOpenCorrection + "key return\nkey return\n");
    quiet.book(93, 5, {line("0517", 1, 100)});
    EXPECT_FALSE(quiet.run());
    struct Case {
        const char* typedDay;
        const char* key;  // the line's own date
        const char* says;
    };
    const Case cases[] = {
        {"45", "0517", "5月には45日がありません。"},
        {"0", "0599", "5月には99日がありません。"},  // 0 keeps an impossible day
        {"-5", "0517", "5月には-5日がありません。"},
        {"32", "0517", "5月には32日がありません。"},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + "key return\nkey return\ntype " + c.typedDay + "\nkey return\n");
        h.book(93, 5, {line(c.key, 1, 100)});
        const std::string before = test::readBytes(h.area() / "mdat05");
        EXPECT_FALSE(h.run());
        const TextLayer& text = h.machine.display.text;
        EXPECT_EQ(test::readBytes(h.area() / "mdat05"), before) << c.typedDay;
        EXPECT_TRUE(text.cursorVisible() && text.cursorRow() == 3 && text.cursorColumn() == 13)
            << "in the day field again, " << c.typedDay;
        EXPECT_EQ(h.beeps(), quiet.beeps() + 1) << c.typedDay;
        const std::string says = sjis(c.says);
        // The message takes the row from index 7 to its end, 80 - 7 = 73 columns, and the spaces
        // show that no older text is left behind it.
        EXPECT_EQ(h.row(20).substr(7), says + std::string(73 - says.size(), ' ')) << c.typedDay;
    }
}

TEST(EntryCorrection, AMonthBeyondTheYearIsAskedAgain) {
    // The 9 goes into the day field and is not a second try at the month: 13 is refused only once
    // the day is in. The run then ends with the cursor back at column 10; the day field would be
    // column 13.
    test::Household h(kOpenCorrection + "key return\ntype 13\nkey return\ntype 9\nkey return\n");
    h.book(93, 5, {line("0517", 1, 100)});
    const std::string before = test::readBytes(h.area() / "mdat05");
    EXPECT_FALSE(h.run());
    const TextLayer& text = h.machine.display.text;
    EXPECT_EQ(test::readBytes(h.area() / "mdat05"), before);
    EXPECT_TRUE(text.cursorVisible() && text.cursorRow() == 3 && text.cursorColumn() == 10) << "in the month field";
}

TEST(EntryCorrection, ALineMovesIntoAnotherMonthOfTheYear) {
    const std::string keys = kOpenCorrection + "key up\nkey up\nkey return\ntype 4\nkey return\ntype 10\nkey return\n";
    const auto prepare = [](test::Household& h) {
        // April is booked out of date order, 0420 before 0405, so the move has to leave the whole
        // month sorted, 0405, 0410, 0420, and not just slip the new line in.
        h.book(93, 4, {line("0420", 1, 10, "x"), line("0405", 2, 20, "y")});
        h.book(93, 5, {line("0501", 1, 100, "a"), line("0502", 2, 200, "b"), line("0503", 3, 1500, "移す"),
                       line("0504", 4, 400, "d"), line("0505", 5, 500, "e")});
        test::writeBytes(h.area() / "memo04", std::string(kMemoFileBytes, 'm'));
        ActualsTable actuals;
        actuals.amounts[1][4] = 10;
        actuals.amounts[2][4] = 20;
        saveActuals(h.folder.path(), 93, actuals, {});
    };

    test::Household h(keys);
    prepare(h);
    const std::string may = test::readBytes(h.area() / "mdat05");
    const std::string april = test::readBytes(h.area() / "mdat04");
    EXPECT_FALSE(h.run());

    EXPECT_EQ(test::readBytes(h.area() / "mdat05"),
              withCount(may.substr(0, 150), 4) + may.substr(200, 100) + may.substr(250))
        << "later lines up one record, the last left beyond the count";
    const std::string moved = "0410" + may.substr(154, 46);
    EXPECT_EQ(test::readBytes(h.area() / "mdat04"),
              withCount(april.substr(0, 50), 3) + april.substr(100, 50) + moved + april.substr(50, 50))
        << "sorted, with the moved line";
    EXPECT_EQ(test::readBytes(h.area() / "memo04"), std::string(kMemoFileBytes, 'm'));

    const Household& household = h.state->household;
    EXPECT_EQ(household.date.month, 5);
    EXPECT_EQ(household.ledger.lineCount, 4);
    EXPECT_EQ(household.actuals.amounts[3][5], 0);
    EXPECT_EQ(household.actuals.amounts[3][4], 1500);
    EXPECT_EQ(h.row(5).substr(8, 5), "05/04") << "the line that took its place";
    EXPECT_EQ(barRow(h), 5);
    EXPECT_EQ(h.row(7), std::string(80, ' '));

    test::Household left(keys + "key esc\n");
    prepare(left);
    EXPECT_FALSE(left.run());
    const ActualsTable file = loadActuals(left.folder.path(), 93);
    EXPECT_EQ(file.amounts[3][4], 1500) << "the actuals file follows the move on leaving";
    EXPECT_EQ(file.amounts[3][5], 0);
    EXPECT_EQ(file.amounts[1][4], 10);
    EXPECT_EQ(file.amounts[5][5], 500);
    EXPECT_EQ(left.state->menuSelection, 3);
    EXPECT_EQ(left.machine.machine.timer(), TrapState::On);
    EXPECT_EQ(left.machine.machine.hotKey(), TrapState::On);
}

TEST(EntryCorrection, AFullMonthRefusesTheMove) {
    test::Household h(kOpenCorrection + "key return\ntype 4\nkey return\ntype 10\nkey return\n");
    h.book(93, 5, {line("0517", 3, 1500)});
    h.book(93, 4, {});
    MonthLedger april;
    for (int i = 0; i < kMaxLedgerLines; ++i) addLedgerLine(h.folder.path(), 93, 4, april, line("0401", 1, 1), {});
    const std::string mayBefore = test::readBytes(h.area() / "mdat05");
    const std::string aprilBefore = test::readBytes(h.area() / "mdat04");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_NE(h.row(20).find(sjis("4月の明細は300件で一杯です。")), std::string::npos);
    // Neither file may change on a refusal. Were the line taken out of May before April is found
    // full, it would be lost from both months.
    EXPECT_EQ(test::readBytes(h.area() / "mdat05"), mayBefore);
    EXPECT_EQ(test::readBytes(h.area() / "mdat04"), aprilBefore);
    EXPECT_EQ(h.row(3).substr(8, 5), "05/17") << "the line's own date shown again";
    EXPECT_EQ(h.state->household.actuals.amounts[3][5], 1500);
    EXPECT_EQ(h.state->household.actuals.amounts[3][4], 0);

    test::Household next(kOpenCorrection + "key return\ntype 4\nkey return\ntype 10\nkey return\nkey down\n");
    next.book(93, 5, {line("0517", 3, 1500)});
    next.book(93, 4, {});
    for (int i = 0; i < kMaxLedgerLines; ++i) addLedgerLine(next.folder.path(), 93, 4, april, line("0401", 1, 1), {});
    EXPECT_FALSE(next.run());
    EXPECT_EQ(next.row(20).substr(6), " " + kGuidance) << "the guidance back at the next key";
}

TEST(EntryCorrection, CancellingMovesTheLaterLinesUp) {
    struct Case {
        int lines;
        std::string keys;  // from the newest line, then the cancellation
        int count;
        std::vector<int> kept;  // original line of each record 1.. in the file
        int barRow;
        int cancelled;  // line i is booked on item i
    };
    const std::string cancel = "key left\nkey return\ntype y\nkey return\n";
    const Case cases[] = {
        {3, cancel, 2, {1, 2, 3}, 4, 3},
        {3, "key up\n" + cancel, 2, {1, 3, 3}, 4, 2},
        {3, typed("up", 2) + cancel, 2, {2, 3, 3}, 3, 1},
        {1, cancel, 0, {1}, 3, 1},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + c.keys);
        std::vector<LedgerLine> booked;
        for (int i = 1; i <= c.lines; ++i) booked.push_back(line("0501", i, 100.0f * i, std::to_string(i)));
        h.book(93, 5, {});
        MonthLedger ledger;
        for (const LedgerLine& l : booked) addLedgerLine(h.folder.path(), 93, 5, ledger, l, {});
        const std::string before = test::readBytes(h.area() / "mdat05");
        EXPECT_FALSE(h.run());
        std::string expected = withCount(before.substr(0, 50), c.count);
        for (int k : c.kept) expected += record(booked[static_cast<std::size_t>(k - 1)]);
        expected += before.substr(expected.size());
        EXPECT_EQ(test::readBytes(h.area() / "mdat05"), expected) << c.keys;
        EXPECT_EQ(h.state->household.ledger.lineCount, c.count) << c.keys;
        EXPECT_EQ(barRow(h), c.barRow) << c.keys;
        // Lines stand from row 3 on, so this is the first row after the last one kept; the line
        // that moved up must not be shown twice.
        EXPECT_EQ(h.row(3 + c.count), std::string(80, ' ')) << c.keys;
        for (int i = 1; i <= c.lines; ++i)
            EXPECT_EQ(h.state->household.actuals.amounts[static_cast<std::size_t>(i)][5], i == c.cancelled ? 0 : 100.0f * i)
                << "only the cancelled line's actual goes, " << c.keys;
        EXPECT_EQ(h.row(20).substr(7, kGuidance.size()), kGuidance) << c.keys;
    }
}

TEST(EntryCorrection, OnAnEmptyListEveryActionOnlyBeeps) {
    const std::string cancelOnly = "key left\nkey return\ntype y\nkey return\n";
    // After the cancellation the bar is still on the cancel part, so these four key runs reach
    // each of the four parts: cancel, date, amount and note.
    for (const char* keys : {"key return\n", "key right\nkey return\n", "key right 2\nkey return\n",
                             "key left\nkey return\n"}) {
        test::Household h(kOpenCorrection + cancelOnly + keys);
        h.book(93, 5, {line("0517", 1, 100)});
        EXPECT_FALSE(h.run());
        const std::string after = test::readBytes(h.area() / "mdat05");
        EXPECT_EQ(readInt16(after), 0);
        EXPECT_EQ(h.beeps(), 3) << "start-up, the cancellation, the refused action: " << keys;
        EXPECT_EQ(barRow(h), 3) << keys;
        EXPECT_EQ(h.row(3), std::string(80, ' ')) << keys;
        // Opening a note turns the input method on, so its absence from the events shows that the
        // note editor was not opened.
        EXPECT_EQ(h.machine.events.str().find("ime"), std::string::npos) << keys;
    }
}

TEST(EntryCorrection, OnlyYCancels) {
    struct Case {
        const char* answer;
        bool cancels;
    };
    // The last character typed decides: x then Y cancels, while y then x, and yes, which ends in
    // s, do not. Return alone takes the N offered, and a full-width Ｙ does not count as Y.
    const Case cases[] = {{"type y\nkey return\n", true},          {"type Y\nkey return\n", true},
                          {"key return\n", false},                {"type n\nkey return\n", false},
                          {"type Ｙ\nkey return\n", false},        {"type y\ntype x\nkey return\n", false},
                          {"type x\ntype Y\nkey return\n", true}, {"type yes\nkey return\n", false},
                          {"key esc\nkey return\n", false}};
    for (const Case& c : cases) {
        test::Household h(kOpenCorrection + "key left\nkey return\n" + c.answer);
        h.book(93, 5, {line("0517", 1, 100), line("0518", 2, 200)});
        EXPECT_FALSE(h.run());
        EXPECT_EQ(h.state->household.ledger.lineCount, c.cancels ? 1 : 2) << c.answer;
        EXPECT_EQ(readInt16(test::readBytes(h.area() / "mdat05")), c.cancels ? 1 : 2) << c.answer;
        EXPECT_EQ(h.state->household.actuals.amounts[2][5], c.cancels ? 0 : 200) << c.answer;
    }
}

TEST(EntryCorrection, TheCancellationAsksOverARedLine) {
    test::Household h(kOpenCorrection + "key left\nkey return\n");
    h.book(93, 5, {line("0517", 1, 100), line("0518", 2, 200)});
    EXPECT_FALSE(h.run());
    // Line 2 on text row 4, pixels 61-79.
    EXPECT_EQ(h.machine.pixel(6, 61), 4);
    EXPECT_EQ(h.machine.pixel(633, 79), 4);
    EXPECT_EQ(h.machine.pixel(5, 70), 9) << "the bar's ends stay";
    std::string question = sjis("  取り消します (Y/N)：") + " N";
    question.resize(79 - 7 + 1, ' ');
    EXPECT_EQ(h.row(20).substr(6), question + " ");
    EXPECT_EQ(h.colour(20, 7), 6);
    EXPECT_EQ(h.beeps(), 2);

    test::Household kept(kOpenCorrection + "key left\nkey return\nkey return\n");
    kept.book(93, 5, {line("0517", 1, 100), line("0518", 2, 200)});
    EXPECT_FALSE(kept.run());
    EXPECT_EQ(kept.machine.pixel(6, 70), 9) << "the red box goes with the next bar";
    EXPECT_EQ(kept.row(20).substr(7, kGuidance.size()), kGuidance);
}

// Each case: keys after the amount field is opened on the only line, whose
// record is spoilt on disk just before the field's last key, so the record
// found afterwards was written by the correction.
TEST(EntryCorrection, TheAmountIsRewrittenEvenWhenKept) {
    struct Case {
        std::initializer_list<std::string> keys;
        float amount;
    };
    // Return at once and a typed 0 both keep 100, escape drops the 2500 typed, and a negative
    // amount is taken.
    const Case cases[] = {
        {{"2", "5", "0", "0", keys::kReturn}, 2500},
        {{"2", "5", "0", "0", keys::kEscape}, 100},
        {{keys::kReturn}, 100},
        {{"0", keys::kReturn}, 100},
        {{"-", "3", keys::kReturn}, -3},
    };
    for (const Case& c : cases) {
        test::Household h("");
        const LedgerLine original = line("0517", 4, 100, "note");
        h.book(93, 5, {original});
        std::deque<std::string> keys = openAnd({keys::kRight, keys::kReturn});
        keys.insert(keys.end(), c.keys);
        // Keys are numbered from 1 here, so the last key's number is the size of the whole deque,
        // opening keys included. The callback runs before that key is taken, early enough for the
        // spoilt record to be overwritten.
        const int lastKey = static_cast<int>(keys.size());
        const fs::path mdat = h.area() / "mdat05";
        WatchedRun run(h, keys, [&](int key) {
            if (key != lastKey) return;
            std::string file = test::readBytes(mdat);
            file.replace(50, 50, record(line("0101", 1, 7)));
            test::writeBytes(mdat, file);
        });
        run.run();
        // Date, item and note must come back as booked, which shows that the whole 50-byte record
        // is written from memory and not only its amount.
        LedgerLine expected = original;
        expected.amount = c.amount;
        EXPECT_EQ(fileRecords(mdat), std::vector<std::string>{record(expected)}) << c.amount;
        EXPECT_EQ(run.state.household.actuals.amounts[4][5], c.amount);
        char shown[8];
        std::snprintf(shown, sizeof shown, "%6.0f", c.amount);
        EXPECT_EQ(h.machine.display.text.rowText(3).substr(29, 6), shown);
    }
}

TEST(EntryCorrection, TheNoteTakesWhateverEndsTheEditor) {
    // In the note field escape saves what was typed, unlike in the amount field. The new character
    // goes in ahead of the old text, 米 and a giving 米a.
    for (const char* end : {"return", "esc", "up", "pgdn"}) {
        test::Household h(kOpenCorrection + "key right 2\nkey return\ntype 米\nkey " + end + "\n");
        h.book(93, 5, {line("0517", 1, 100, "a")});
        EXPECT_FALSE(h.run());
        const LedgerLine expected = line("0517", 1, 100, "米a");
        EXPECT_EQ(fileRecords(h.area() / "mdat05"), std::vector<std::string>{record(expected)}) << end;
        EXPECT_EQ(h.row(3).substr(38, 40), expected.note) << end;
        EXPECT_EQ(h.machine.events.str(), "beep\nime on\nime off\n") << end;
    }
}

TEST(EntryCorrection, EveryChangeIsOnDiskBeforeTheNextKey) {
    test::Household h("");
    h.book(93, 4, {});
    h.book(93, 5, {line("0501", 1, 100, "a"), line("0502", 2, 200, "b"), line("0503", 3, 300, "c"),
                   line("0504", 4, 400, "d")});
    const fs::path mdat = h.area() / "mdat05";
    const std::deque<std::string> keys = openAnd({
        keys::kUp, keys::kReturn, keys::kReturn, "2", "0", keys::kReturn,   // line 3 to day 20
        keys::kRight, keys::kReturn, "9", "9", keys::kReturn,               // its amount 99
        keys::kRight, keys::kReturn, "z", keys::kReturn,                    // its note
        keys::kRight, keys::kReturn, "y", keys::kReturn,                    // cancelled
        keys::kLeft, keys::kLeft, keys::kLeft, keys::kReturn, "4", keys::kReturn, "9", keys::kReturn,  // moved
        keys::kEscape});
    // The callback has to exist before run does, so it reaches the state through this pointer,
    // null until run is built. Before that, or while no month is loaded, it checks nothing.
    ProgramState* watched = nullptr;
    int checked = 0;
    WatchedRun run(h, keys, [&](int) {
        if (!watched || !watched->household.monthLoaded()) return;
        const Household& household = watched->household;
        EXPECT_EQ(fileRecords(mdat), memoryRecords(household.ledger)) << "before key " << checked + 1;
        ActualsTable fromLines = household.actuals;
        // Recomputing from the lines replaces May's amounts in the copy; if that changes anything,
        // the running actuals had drifted from the ledger.
        recomputeMonthActuals(household.ledger, 5, fromLines);
        EXPECT_EQ(fromLines.amounts, household.actuals.amounts) << "before key " << checked + 1;
        ++checked;
    });
    watched = &run.state;
    run.run();
    // Without this a callback that returned early each time would pass. It holds only if the month
    // was loaded before the first key.
    EXPECT_EQ(checked, static_cast<int>(keys.size()));
    EXPECT_EQ(fileRecords(mdat), (std::vector<std::string>{record(line("0501", 1, 100, "a")),
                                                            record(line("0502", 2, 200, "b"))}));
    EXPECT_EQ(fileRecords(h.area() / "mdat04"), std::vector<std::string>{record(line("0409", 4, 400, "d"))});
    EXPECT_EQ(loadActuals(h.folder.path(), 93).amounts[4][4], 400);
}

TEST(EntryCorrection, EndingTheProgramAtAnyKeyLeavesTheMonthsInStep) {
    // Line 3 of May moved to 9 April, then the line under the bar cancelled.
    const std::deque<std::string> keys = openAnd({keys::kUp, keys::kUp, keys::kReturn, "4", keys::kReturn, "9",
                                                  keys::kReturn, keys::kLeft, keys::kReturn, "y", keys::kReturn,
                                                  keys::kEscape});
    // Key counts with the four opening keys included: 4 + 7 = 11 is the return after the day,
    // which makes the move, and four more keys end with the return after y at 15.
    constexpr int kMoved = 11, kCancelled = 15;
    const auto prepare = [](test::Household& h) {
        h.book(93, 4, {line("0420", 1, 10)});
        h.book(93, 5, {line("0501", 1, 100), line("0502", 2, 200), line("0503", 3, 300), line("0504", 4, 400),
                       line("0505", 5, 500)});
        // The file has to agree with both months from the start, as the program may be ended
        // before it has changed anything.
        ActualsTable actuals;
        actuals.amounts[1][4] = 10;
        for (int i = 1; i <= 5; ++i) actuals.amounts[static_cast<std::size_t>(i)][5] = 100.0f * i;
        saveActuals(h.folder.path(), 93, actuals, {});
    };
    test::endAtEveryKeyRead(keys, prepare, [&](test::Household& h, int used, int read) {
        MonthLedger april, may;
        MonthMemos memos;
        loadMonth(h.folder.path(), 93, 4, april, memos, {});
        loadMonth(h.folder.path(), 93, 5, may, memos, {});
        ASSERT_EQ(april.lineCount, used >= kMoved ? 2 : 1) << "ended at key read " << read;
        // The comparisons count as 0 or 1: five lines before the move, 5 - 1 = 4 from key 11 and 5
        // - 1 - 1 = 3 from key 15. April gains its line at the same key as May loses it, so no
        // ending may find the line in both months or in neither.
        ASSERT_EQ(may.lineCount, 5 - (used >= kMoved) - (used >= kCancelled)) << "ended at key read " << read;
        // expected starts as the file itself and has April and May worked out again from their
        // lines; equal tables mean the file was already right for both.
        ActualsTable expected = loadActuals(h.folder.path(), 93);
        recomputeMonthActuals(april, 4, expected);
        recomputeMonthActuals(may, 5, expected);
        EXPECT_EQ(loadActuals(h.folder.path(), 93).amounts, expected.amounts)
            << "the actuals file follows both months, ended at key read " << read;
    });
}

TEST(EntryCorrection, ADayPastTheMonthCountsInTheMonthOnly) {
    test::Household h(kOpenCorrection);
    // Days 45 and 95 add 100 + 7 = 107 to item 1 for May but nothing to the day's totals, where
    // the line of the 17th gives item 2 its 50. The list shows their dates as they are in the
    // file.
    h.book(93, 5, {line("0545", 1, 100), line("0517", 2, 50), line("0595", 1, 7)});
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.dayItemTotals[1], 0);
    EXPECT_EQ(h.state->home.dayItemTotals[2], 50);
    EXPECT_EQ(h.state->household.actuals.amounts[1][5], 107);
    EXPECT_EQ(h.row(3).substr(8, 5), "05/45");
    EXPECT_EQ(h.row(5).substr(8, 5), "05/95");
}

}  // namespace
}  // namespace mabu
