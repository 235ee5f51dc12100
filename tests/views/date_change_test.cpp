/*
 * Drives the date screen: moving a day cursor over the month's calendar, and typing a year, month
 * and day directly. Moving the cursor changes the working date at once, so Return has only to keep
 * it, while Escape has to bring back the date the screen was entered with. A confirmed direct
 * entry loads another month, or first asks whether to create the data area when the year has none,
 * and then the calendar goes on with the new date. The tests read the outcome from the household's
 * state, the cursor's pixels, the text rows, the beeps and the folders on disk.
 */
#include "views/date_change.h"

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "base/encoding.h"
#include "base/fatal_error.h"
#include "platform/keys.h"
#include "support/closing_keys.h"
#include "support/household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Main menu item 4. Cursor keys go one a line: the screen drains keys
// typed ahead before each wait.
const std::string kOpen = "key right 3\nkey return\n";
// The direct entry: June of the same year and day, confirmed.
const std::string kToJune = "key home\nkey return\nkey home\ntype 6\nkey return\nkey return\nkey return\n";

// The key is month and day in four digits, so "0517" is 17 May; the text is left as 40 blanks.
LedgerLine line(const char* key, int item, float amount) { return {key, item, amount, std::string(40, ' ')}; }

// Colour of the day cursor's top-left corner at a cell of the calendar.
int cursorCorner(const test::Household& h, int cell) {
    // Cells count from 1, seven to a week, each 24 by 18 pixels. Cell 23 is in column 1 of week 3,
    // both from 0, so its corner is at x = 464 + 24 = 488 and y = 73 + 54 = 127. Colour 6 there is
    // the cursor, 10 the calendar without it.
    return h.machine.pixel(452 + 12 + 24 * ((cell - 1) % 7), 29 + 44 + 18 * ((cell - 1) / 7));
}

const WorkingDate& date(const test::Household& h) { return h.state->household.date; }

std::string guidanceLine(const test::Household& h, int row) { return h.row(row).substr(58, 20); }

TEST(ViewsDateChange, CursorKeysStayOnTheMonthsDays) {
    struct Case {
        const char* day;  // of September 93, which starts on a Wednesday
        const char* keys;
        int expectedDay;
    };
    // A move that would leave the month is refused whole, not cut short: down from the 28th would
    // be the 35th and stays at 28. The five downs at the end go 1, 8, 15, 22, 29, and the last is
    // refused. Left and right do cross from one week to the next.
    const Case cases[] = {
        {"01", "key left\n", 1},  {"01", "key up\n", 1},     {"01", "key right\n", 2},
        {"01", "key down\n", 8},  {"30", "key right\n", 30}, {"30", "key down\n", 30},
        {"30", "key left\n", 29}, {"30", "key up\n", 23},    {"04", "key right\n", 5},  // Saturday on to Sunday
        {"05", "key left\n", 4},  {"28", "key down\n", 28},  {"03", "key down\nkey down\n", 17},
        {"01", "key down\nkey down\nkey down\nkey down\nkey down\n", 29},
    };
    for (const Case& c : cases) {
        test::Household h(std::string("clock 1993-09-") + c.day + " 09:00:00\n" + kOpen + c.keys);
        EXPECT_FALSE(h.run());
        const CalendarState& calendar = h.state->home.calendar;
        ASSERT_EQ(calendar.firstWeekday, 3);
        EXPECT_EQ(date(h).day, c.expectedDay) << c.day << " " << c.keys;
        // A day's cell is the weekday of the 1st, with Sunday as 0, plus the day. The 1st of a
        // month starting on a Wednesday is cell 4.
        EXPECT_EQ(calendar.dayCell, 3 + c.expectedDay);
        EXPECT_EQ(cursorCorner(h, calendar.dayCell), 6) << "cursor drawn";
        const int startCell = 3 + std::stoi(c.day);
        // When every move was refused, the start cell still holds the cursor and has no old one to
        // check.
        if (startCell != calendar.dayCell) {
            EXPECT_EQ(cursorCorner(h, startCell), 10) << "old cursor removed";
        }
        EXPECT_EQ(h.beeps(), 1) << "no sound for a refused move";
    }
}

TEST(ViewsDateChange, DayTotalsFollowTheCursorAndEscapeRestoresTheEntryDay) {
    const std::string moves = kOpen + "key right\nkey down\n";  // 17 -> 25 May
    test::Household moved(moves);
    moved.book(93, 5, {line("0517", 3, 1500), line("0525", 3, 700)});
    EXPECT_FALSE(moved.run());
    // The working date follows the cursor while the screen is still open, before any Return.
    EXPECT_EQ(date(moved).day, 25);
    EXPECT_EQ(moved.row(5).substr(19, 7), "    700");
    EXPECT_EQ(moved.markedItem(BarLevel::Main, 6), 4) << "item 4 raised while the screen runs";
    EXPECT_EQ(moved.row(20).substr(9, 8), "[HOME]" + sjis("キ"));

    test::Household h(moves + "key esc\n");
    h.book(93, 5, {line("0517", 3, 1500), line("0525", 3, 700)});
    EXPECT_FALSE(h.run());
    EXPECT_EQ(date(h).day, 17);
    // May 93 starts on a Saturday, so the 17th is cell 6 + 17 = 23 and the 25th, checked below,
    // cell 31.
    EXPECT_EQ(h.state->home.calendar.dayCell, 23);
    EXPECT_EQ(h.row(5).substr(19, 7), "   1500");
    EXPECT_EQ(cursorCorner(h, 31), 10) << "no cursor left at the 25th";
    EXPECT_EQ(h.row(20), std::string(80, ' '));
    EXPECT_EQ(guidanceLine(h, 16), sjis("[←→]キーで処理項目")) << "back on the main menu";
}

TEST(ViewsDateChange, ReturnKeepsTheDayUnderTheCursor) {
    test::Household h(kOpen + "key left\nkey return\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(date(h).day, 16);
    EXPECT_EQ(h.state->home.calendar.dayCell, 22);
    EXPECT_EQ(cursorCorner(h, 22), 10) << "cursor removed";
    EXPECT_EQ(h.row(20), std::string(80, ' '));
    EXPECT_EQ(guidanceLine(h, 16), sjis("[←→]キーで処理項目"));
}

TEST(ViewsDateChange, DirectEntryAskedAgainAfterNThenLoadedAfterY) {
    // Home opens the direct entry. Return keeps the year, Home sets the month's field to zero so
    // that the 6 stands alone, and a further Return keeps the day; the N then answers the
    // confirmation.
    const std::string toJuneRefused =
        kOpen + "key home\nkey return\nkey home\ntype 6\nkey return\nkey return\ntype N\nkey return\n";
    test::Household refused(toJuneRefused);
    EXPECT_FALSE(refused.run());
    EXPECT_EQ(date(refused).month, 5) << "nothing changed yet";
    EXPECT_EQ(guidanceLine(refused, 16), sjis("年月日を変更します。"));
    EXPECT_EQ(refused.row(17).substr(58, 18), sjis(" 93 年  6 月 17 日")) << "the typed values again";
    EXPECT_EQ(refused.row(18).substr(58, 12), sjis("確認(Y/N)：N"));

    // After the refusal, three Returns take over the fields as typed and the fourth confirms. No Y
    // has to be typed, so the earlier N does not stay as the answer.
    test::Household h(toJuneRefused + "key return\nkey return\nkey return\nkey return\n");
    h.book(93, 6, {line("0617", 2, 420)});
    EXPECT_FALSE(h.run());
    EXPECT_EQ(date(h).month, 6);
    EXPECT_EQ(date(h).day, 17);
    EXPECT_EQ(h.state->household.ledger.lineCount, 1) << "June's ledger loaded";
    EXPECT_EQ(h.row(4).substr(19, 7), "    420");
    EXPECT_EQ(h.state->home.calendar.firstWeekday, 2);
    // June 93 starts on a Tuesday, so the 17th is cell 2 + 17 = 19.
    EXPECT_EQ(cursorCorner(h, 19), 6) << "the cursor on the 17th of June";
    EXPECT_EQ(guidanceLine(h, 16), sjis("[←→↑↓]キーで日付")) << "the screen goes on";
    EXPECT_EQ(h.beeps(), 2) << "start-up and the month's reload";
}

TEST(ViewsDateChange, UpFromTheSecondWeeksSundayReachesTheFirst) {
    // August 93 starts on a Sunday: the 8th is cell 8, the 1st cell 1.
    test::Household h("clock 1993-08-08 09:00:00\n" + kOpen + "key up\n");
    EXPECT_FALSE(h.run());
    ASSERT_EQ(h.state->home.calendar.firstWeekday, 0);
    EXPECT_EQ(date(h).day, 1);
    // Cell 1 is the lowest a move can reach, and only a month starting on a Sunday has a day
    // there.
    EXPECT_EQ(h.state->home.calendar.dayCell, 1);
    EXPECT_EQ(cursorCorner(h, 1), 6) << "cursor drawn";
}

// The direct entry to 94 (no data area yet), confirmed.
const std::string kTo94 = kOpen + "key home\nkey home\ntype 94\nkey return\nkey return\nkey return\nkey return\n";

TEST(ViewsDateChange, ANewYearDeclinedBeepsAndKeepsTheDate) {
    // A bare Return declines as well, unlike at the confirmation of the date, where it accepts.
    // Creating a year's files takes a typed yes.
    for (const char* answer : {"", "type N\n", "type x\n"}) {
        test::Household h(kTo94 + answer + "key return\n");
        EXPECT_FALSE(h.run());
        EXPECT_EQ(date(h).year, 93) << answer;
        EXPECT_EQ(date(h).month, 5);
        EXPECT_EQ(date(h).day, 17);
        EXPECT_FALSE(fs::exists(h.folder.path() / "MAB94"));
        EXPECT_EQ(h.beeps(), 2) << "start-up and the refusal";
        EXPECT_EQ(guidanceLine(h, 16), sjis("[←→↑↓]キーで日付"));
        EXPECT_EQ(cursorCorner(h, 23), 6);
    }
}

TEST(ViewsDateChange, ANewYearAcceptedGetsItsAreaAndBecomesTheWorkingYear) {
    test::Household h(kTo94 + "type y\nkey return\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(date(h).year, 94);
    EXPECT_EQ(date(h).month, 5);
    EXPECT_TRUE(fs::exists(h.folder.path() / "MAB94" / "yosdt"));
    EXPECT_TRUE(fs::exists(h.folder.path() / "MAB94" / "memo12"));
    EXPECT_EQ(h.state->home.calendar.firstWeekday, 0) << "1 May 94 is a Sunday";
    EXPECT_EQ(guidanceLine(h, 16), sjis("[←→↑↓]キーで日付"));
}

TEST(ViewsDateChange, TheCreationMessageStandsWhileTheAreaIsWritten) {
    // A disk that fills up within the area's first file (a month's load
    // writes less) shows what was on screen while the files were written.
    test::Household h(kTo94 + "type y\nkey return\n");
    h.book(93, 5, {});
    ProgramState state(h.machine.machine, h.folder.path(), WriteFault{500, ENOSPC});
    h.machine.backend.runPrelude();
    // Start-up and the main loop are called directly here so that the household can be given the
    // failing disk.
    EXPECT_THROW(
        {
            startUp(state);
            mainLoop(state);
        },
        FatalError);
    EXPECT_EQ(guidanceLine(h, 17), sjis("［データ領域作成中］"));
    // 23 is blinking white, as in the farewell.
    EXPECT_EQ(h.colour(17, 59), 23);
    // The failed attempt must not leave a partly written area behind.
    EXPECT_FALSE(fs::exists(h.folder.path() / "MAB94"));
}

TEST(ViewsDateChange, EndedDuringTheNewYearsQuestionSavesTheMonthWhereItWas) {
    test::Household h("");
    h.book(93, 5, {line("0520", 3, 100), line("0503", 4, 200)});
    using namespace keys;
    // Three rights and Return open the screen, Home the direct entry; Home, 9, 4 and Return enter
    // the year, two Returns keep month and day, and the last confirms. The keys end as the
    // question about the new year is waiting.
    test::KeysEndingAtRead keys({kRight, kRight, kRight, kReturn, kHome, kHome, "9", "4", kReturn, kReturn, kReturn,
                                 kReturn},
                                1000);
    test::TestMachine& tm = h.machine;
    Machine closing(tm.display, Services{keys, tm.backend, tm.backend, tm.backend, tm.backend});
    ProgramState state(closing, h.folder.path());
    EXPECT_THROW(runHousehold(state), QuitRequested);
    EXPECT_TRUE(keys.usedUp());
    EXPECT_EQ(guidanceLine(h, 16), sjis("94年度の新規データ領")) << "ended at the question";
    // The 20th was booked ahead of the 3rd, so the day found here tells whether the lines were
    // sorted before they were saved.
    EXPECT_EQ(test::readBytes(h.folder.path() / "MAB93" / "mdat05").substr(50, 4), "0503") << "saved sorted";
    // komoku.dat, mabu.cnf, MAB93 and backups.
    EXPECT_EQ(std::distance(fs::directory_iterator(h.folder.path()), fs::directory_iterator()), 4)
        << "nothing made for 94";
}

TEST(ViewsDateChange, EscapeAfterADirectEntryReloadsTheEntryDate) {
    // Moves the cursor on to 18 June after the entry, so that Escape has both a month and a day to
    // undo.
    const std::string toOtherMonth = kOpen + kToJune + "key right\n";
    const std::string toOtherYear = kTo94 + "type y\nkey return\n";
    for (const std::string& keys : {toOtherMonth, toOtherYear}) {
        test::Household h(keys + "key esc\n");
        h.book(93, 5, {line("0517", 3, 1500)});
        // Two lines in June against one in May let the line count below show which ledger is
        // loaded.
        h.book(93, 6, {line("0617", 3, 700), line("0618", 3, 5)});
        EXPECT_FALSE(h.run());
        EXPECT_EQ(date(h).year, 93);
        EXPECT_EQ(date(h).month, 5);
        EXPECT_EQ(date(h).day, 17);
        EXPECT_EQ(h.state->household.ledger.lineCount, 1) << "May's ledger again";
        EXPECT_EQ(h.row(5).substr(19, 7), "   1500");
        const CalendarState& calendar = h.state->home.calendar;
        EXPECT_EQ(calendar.firstWeekday, 6);
        // The 31st is in cell 6 + 31 = 37, which June's grid would not fill with that day.
        EXPECT_EQ(calendar.cells[37], "31") << "May's grid again";
        EXPECT_EQ(calendar.dayCell, 23);
        EXPECT_EQ(h.colour(20, 10), 7) << "message line cleared in the normal colour";
    }
}

TEST(ViewsDateChange, ADateOutsideTheDateModelIsAskedAgain) {
    struct Case {
        const char* fields;  // year, month, day
        const char* shown;   // row 17 from column 59
    };
    // Month 13, month 0, 31 June, 29 February in 93, which is no leap year, day 0, and a negative
    // year. A field left with Home and no digits counts as zero. Each script ends with the third
    // field, and the Return added below confirms the date.
    const Case cases[] = {
        {"key return\ntype 13\nkey return\nkey return\n", " 93 年 13 月 17 日"},
        {"key return\nkey home\nkey return\nkey return\n", " 93 年  0 月 17 日"},
        {"key return\nkey home\ntype 6\nkey return\ntype 31\nkey return\n", " 93 年  6 月 31 日"},
        {"key return\nkey home\ntype 2\nkey return\ntype 29\nkey return\n", " 93 年  2 月 29 日"},
        {"key return\nkey return\nkey home\nkey return\n", " 93 年  5 月  0 日"},
        {"key home\ntype -5\nkey return\nkey return\nkey return\n", " -5 年  5 月 17 日"},
    };
    for (const Case& c : cases) {
        test::Household h(kOpen + "key home\n" + c.fields + "key return\n");
        EXPECT_FALSE(h.run());
        EXPECT_EQ(date(h).year, 93) << c.shown;
        EXPECT_EQ(date(h).month, 5);
        EXPECT_EQ(date(h).day, 17);
        EXPECT_EQ(h.row(17).substr(58, 18), sjis(c.shown)) << "the fields again with the typed values";
        EXPECT_EQ(guidanceLine(h, 16), sjis("年月日を変更します。"));
        // Start-up and the refusal.
        EXPECT_EQ(h.beeps(), 2) << c.shown;
        EXPECT_EQ(std::distance(fs::directory_iterator(h.folder.path()), fs::directory_iterator()), 4)
            << "no area made for it (beside MAB93 and backups)";
    }
}

TEST(ViewsDateChange, ARefusedDateCanBeCorrected) {
    // The second round starts from the refused values, so Home has to clear the 13 before the 6 is
    // typed; the year and the day are kept with Return.
    test::Household h(kOpen + "key home\nkey return\ntype 13\nkey return\nkey return\nkey return\n" +
                      "key return\nkey home\ntype 6\nkey return\nkey return\nkey return\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(date(h).month, 6);
    EXPECT_EQ(date(h).day, 17);
    EXPECT_EQ(guidanceLine(h, 16), sjis("[←→↑↓]キーで日付"));
}

}  // namespace
}  // namespace mabu
