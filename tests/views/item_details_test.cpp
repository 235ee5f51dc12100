/*
 * Checks the list of one item's ledger lines for the month, reached from the monthly-totals menu.
 * A script chooses an item on the panel and opens its list; further keys turn the pages until the
 * panel comes back. Lines are booked before the run, and the tests then compare screen rows byte
 * by byte with the text expected for date, amount and note. The remaining checks cover keys typed
 * ahead, the item that stays chosen after a list, and the way back to the menu.
 */
#include "views/item_details.h"

#include <gtest/gtest.h>

#include <vector>

#include "views/views_support.h"

namespace mabu {
namespace {

// The monthly-totals menu, then its item 4.
const std::string kOpenDetails = test::kMonthlyTotals + "key left\nkey return\n";

// The width of a listed line: 16 columns for date and amount, then 40 for the note.
const std::string kBlankLine(56, ' ');

// n lines of item 1 on days 1..n, amount 10 d, with a line of item 2
// between each.
std::vector<LedgerLine> linesOfItem1(int n) {
    // The lines of item 2 must be skipped by the list. If they were not, a page would hold half as
    // many days and row 5 would show 999.
    std::vector<LedgerLine> lines;
    for (int d = 1; d <= n; ++d) {
        char key[16];
        std::snprintf(key, sizeof key, "05%02d", d);
        lines.push_back(test::ledgerLine(key, 1, 10.0f * d));
        lines.push_back(test::ledgerLine(key, 2, 999));
    }
    return lines;
}

bool listsLine(const test::Household& h, int row, int day) {
    // Day 3 gives " 05/03      30  ", the 16 columns before the note.
    char start[32];
    std::snprintf(start, sizeof start, " 05/%02d %7d  ", day, 10 * day);
    return h.row(row).substr(0, 16) == start;
}

bool choosingAnItem(const test::Household& h) { return h.row(16).substr(58, 20) == sjis("[←→↑↓]キーで科目"); }

TEST(ViewsItemDetails, FifteenLinesToAPageThenTheItemPanel) {
    struct Case {
        int lines;
        int keys;          // page keys pressed
        int firstListed;   // day on row 4; 0 for a blank list
        int listedRows;
        bool backToPanel;
    };
    // A list of n lines takes n / 15 + 1 pages in whole numbers: 1 for none, 2 for 15 and 2 for
    // 16. So a full page is followed by a blank one, and it takes one more key to get back to the
    // panel.
    const Case cases[] = {
        {0, 0, 0, 0, false}, {0, 1, 0, 0, true},
        {15, 0, 1, 15, false}, {15, 1, 0, 0, false}, {15, 2, 0, 0, true},
        {16, 0, 1, 15, false}, {16, 1, 16, 1, false}, {16, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::string keys = kOpenDetails + "key return\n";
        // Any key turns a page, escape too.
        for (int k = 0; k < c.keys; ++k) keys += k == 0 ? "key esc\n" : "key left\n";
        test::Household h(keys);
        test::bookLines(h, 93, 5, linesOfItem1(c.lines));
        EXPECT_FALSE(h.run());
        const std::string name = std::to_string(c.lines) + " lines, " + std::to_string(c.keys) + " keys";
        if (c.backToPanel) {
            EXPECT_TRUE(choosingAnItem(h)) << name;
            EXPECT_EQ(h.row(3).substr(2, 8), sjis(" 1  主食")) << name;
            char actual[16];
            // The sum of 10 d for d from 1 to n is 5 n (n + 1): 1200 for 15 lines, 1360 for 16.
            // Item 2's amounts must not be in it.
            std::snprintf(actual, sizeof actual, "%7d", 5 * c.lines * (c.lines + 1));
            EXPECT_EQ(h.row(3).substr(19, 7), actual) << "the month's actuals of item 1, " << name;
            EXPECT_EQ(h.markedItem(BarLevel::Sub, 5), 4) << name;
            continue;
        }
        EXPECT_EQ(h.row(17).substr(58, 20), sjis("[CR]キーで次を表示。")) << name;
        EXPECT_TRUE(test::drawnText(h, 190, 38, sjis("主食"), 7)) << name;
        // Rows 4 to 18 are the fifteen lines of a page; those past the last entry must be blank,
        // with nothing left from the page before.
        for (int r = 4; r <= 18; ++r) {
            const int k = r - 4;
            if (k < c.listedRows)
                EXPECT_TRUE(listsLine(h, r, c.firstListed + k)) << name << ", row " << r << ": " << h.row(r);
            else
                EXPECT_EQ(h.row(r).substr(0, 56), kBlankLine) << name << ", row " << r;
        }
        EXPECT_EQ(h.row(19).substr(0, 56), kBlankLine) << name;
    }
}

TEST(ViewsItemDetails, KeysTypedAheadTurnThePages) {
    // The second return is typed before the first page is drawn.
    test::Household h(kOpenDetails + "key return 2\n");
    test::bookLines(h, 93, 5, linesOfItem1(16));
    EXPECT_FALSE(h.run());
    EXPECT_TRUE(listsLine(h, 4, 16)) << h.row(4);
    EXPECT_EQ(h.row(5).substr(0, 56), kBlankLine);
}

TEST(ViewsItemDetails, ALineWithItsDateAmountAndNote) {
    test::Household h(kOpenDetails + "key down 2\nkey return\n");
    test::bookLines(h, 93, 5,
                    {test::ledgerLine("0503", 3, -1500, sjis("返品の醤油")), test::ledgerLine("0512", 3, 250, "salt")});
    EXPECT_FALSE(h.run());
    // Padded in bytes, not characters: the five Japanese characters take 10 of the note's 40. With
    // the 16 columns before it and 24 blanks after, the row makes 80.
    std::string note = sjis("返品の醤油");
    note.resize(40, ' ');
    EXPECT_EQ(h.row(4), " 05/03   -1500  " + note + std::string(24, ' '));
    EXPECT_EQ(h.row(5).substr(0, 20), " 05/12     250  salt");
    EXPECT_EQ(h.colour(4, 2), 3);
    EXPECT_EQ(h.colour(5, 30), 3);
    EXPECT_TRUE(test::drawnText(h, 190, 38, sjis("調味料"), 7));
    EXPECT_EQ(h.machine.pixel(6, 59), 9);
    EXPECT_EQ(h.machine.pixel(444, 60), 11);
}

TEST(ViewsItemDetails, TheChoiceStaysOnTheItemShownAndEscapeLeaves) {
    // Nothing is booked, so item 3 has one blank page and the second return closes it. One down
    // then reaches item 4 only if the choice was still on item 3.
    test::Household h(kOpenDetails + "key down 2\nkey return\nkey return\nkey down\n");
    EXPECT_FALSE(h.run());
    // Text rows are 20 pixels high, so y = 101 lies in row 6, where the panel has item 4.
    EXPECT_EQ(h.machine.pixel(5, 20 * 5 + 1), 9) << "highlight on item 4";
    EXPECT_TRUE(choosingAnItem(h));

    test::Household left(kOpenDetails + "key esc\n");
    EXPECT_FALSE(left.run());
    EXPECT_EQ(left.row(16).substr(58, 20), sjis("[←→]キ－で処理項目"));
    EXPECT_EQ(left.state->menuSelection, 4);
}

}  // namespace
}  // namespace mabu
