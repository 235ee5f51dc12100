#include <gtest/gtest.h>

#include "app/sub_menus.h"
#include "home/amount_column.h"
#include "home/reload.h"
#include "home/year_area_prompt.h"
#include "base/encoding.h"
#include "store/records/ledger_file.h"
#include "support/drawn_text.h"
#include "support/household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(AppSubMenus, EntryCursorWrapAndReturn) {
    struct Case {
        const char* keys;
        int selection;  // menuSelection when the script runs out
        int subMarked;  // the sub-menu item shown pressed, 0 when back on the main bar
        int mainMarked;
    };
    const Case cases[] = {
        // input: starts on 1, right from 4 wraps to 1
        {"key return\n", 1, 1, 0},
        {"key return\nkey right 4\n", 1, 1, 0},
        {"key return\nkey left\n", 4, 4, 0},
        {"key return\nkey left\nkey return\n", 1, 0, 1},
        // monthly totals: starts on 5 (back), left from 1 goes to 5
        {"key right 2\nkey return\n", 5, 5, 0},
        {"key right 2\nkey return\nkey right\nkey left\n", 5, 5, 0},
        {"key right 2\nkey return\nkey return\n", 3, 0, 3},
        // print: starts on 4, return at once goes back with the cursor on 5
        {"key right 4\nkey return\n", 4, 4, 0},
        {"key right 4\nkey return\nkey return\n", 5, 0, 5},
        // a chosen item that has no screen yet keeps the menu open
        {"key right 4\nkey return\nkey left\nkey return\n", 3, 3, 0},
        // escape has no meaning in a sub-menu
        {"key return\nkey esc\n", 1, 1, 0},
    };
    for (const auto& c : cases) {
        test::Household h(c.keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(h.state->menuSelection, c.selection) << c.keys;
        if (c.subMarked) {
            EXPECT_EQ(h.markedItem(BarLevel::Sub, 5), c.subMarked) << c.keys;
            EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キ－で処理項目")) << c.keys;
        } else {
            EXPECT_EQ(h.markedItem(BarLevel::Main, 6), c.mainMarked) << c.keys;
            EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キーで処理項目")) << c.keys;
        }
    }
}

TEST(AppSubMenus, MonthStepsStopAtTheYearsEnds) {
    struct Case {
        const char* script;
        int month;
        int beeps;  // start-up beeps once, every month change once more
    };
    const Case cases[] = {
        {"clock 1993-12-10 10:00:00\nkey return\nkey up\n", 12, 1},
        {"clock 1993-01-10 10:00:00\nkey return\nkey down\n", 1, 1},
        {"clock 1993-11-10 10:00:00\nkey return\nkey up 3\n", 12, 2},
        {"clock 1993-02-10 10:00:00\nkey right 4\nkey return\nkey down 3\n", 1, 2},
    };
    for (const auto& c : cases) {
        test::Household h(c.script);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(h.state->household.date.month, c.month) << c.script;
        EXPECT_EQ(h.beeps(), c.beeps) << c.script;
        EXPECT_EQ(h.state->household.date.day, 10) << c.script;
    }
}

TEST(AppSubMenus, MonthChangeReloadsLedgerActualsAndCalendar) {
    // June holds a line of item 23 on the 17th; May holds nothing.
    test::Household h("key return\nkey up\n");
    h.book(93, 6, {{"0617", 23, 5000, std::string(40, ' ')}});
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->household.date.month, 6);
    EXPECT_EQ(h.state->household.ledger.lineCount, 1);
    EXPECT_EQ(h.state->household.actuals.amounts[23][6], 5000);
    EXPECT_EQ(h.state->home.dayItemTotals[23], 5000);
    EXPECT_TRUE(test::drawnText(h.machine, 552, 269, balanceText(5000), 15));
    EXPECT_EQ(h.row(11).substr(47, 7), "   5000");
    EXPECT_EQ(h.state->home.calendar.firstWeekday, 2);  // 1 June 93, a Tuesday
    EXPECT_EQ(h.state->home.calendar.cells[32], "30");
    EXPECT_EQ(h.state->home.calendar.cells[33], "  ");
    // The sub-menu guidance replaces "変更処理中".
    EXPECT_EQ(h.row(17).substr(58, 20), sjis("を選択，[↑↓]キーで"));
}

TEST(AppSubMenus, ReloadShowsTheBlinkingNoticeUntilTheGuidanceComes) {
    test::Household h("key return\n");
    EXPECT_FALSE(h.run());
    h.state->household.date.month = 6;
    reloadMonth(*h.state);
    EXPECT_EQ(h.row(17).substr(63, 10), sjis("変更処理中"));
    EXPECT_EQ(h.colour(17, 64), 22);
}

TEST(AppSubMenus, SteppingOntoAShorterMonthMovesToItsLastDay) {
    test::Household h("clock 1993-05-31 10:00:00\nkey return\nkey up\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->household.date.month, 6);
    EXPECT_EQ(h.state->household.date.day, 30);
    EXPECT_EQ(h.state->home.calendar.dayCell, 32);
}

TEST(AppSubMenus, MonthlyTotalsShowActualsAndGiveTheDayTotalsBack) {
    test::Household h("key right 2\nkey return\n");
    h.book(93, 5, {{"0503", 2, 700, std::string(40, ' ')}});
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.row(4).substr(19, 7), "    700");
    test::Household back("key right 2\nkey return\nkey return\n");
    fs::copy(h.area(), back.area());
    EXPECT_FALSE(back.run());
    EXPECT_EQ(back.row(4).substr(19, 7), "      0");  // nothing on the 17th
}

}  // namespace
}  // namespace mabu
