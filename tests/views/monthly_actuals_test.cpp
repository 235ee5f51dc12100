/*
 * Plays a key script through the program and checks the table of monthly actuals it leaves on the
 * screen. A test builds a Household with the keys that open the table, writes whatever item,
 * actuals and ledger data it needs into the household's folder, then calls run() and reads text
 * rows, colours and pixels. The data has to be in place before run(), since the script plays to
 * its end inside that call. Rows 4 to 19 hold the table: items 1 to 15 and the food subtotal on
 * page 1, items 16 to 28 with the other subtotals and the balance on page 2.
 */
#include "views/monthly_actuals.h"

#include <gtest/gtest.h>

#include "views/views_support.h"

namespace mabu {
namespace {

// The monthly-totals menu, then its item 2.
const std::string kOpenActuals = test::kMonthlyTotals + "key right 2\nkey return\n";

// An amount takes eight columns, seven right-aligned and a blank, so five months make 40 columns.
std::string amounts(std::initializer_list<int> values) {
    std::string text;
    for (const int v : values) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%7d ", v);
        text += cell;
    }
    return text;
}

// The window opens with the working month last, so its first month is the month less 4, held
// between 1 and 8. June starts at 2 and December at 8; March would start at -1 and is held at 1.
TEST(ViewsMonthlyActuals, TheWindowOfFiveMonths) {
    struct Case {
        int month;  // working month
        const char* keys;
        int first;
    };
    const Case cases[] = {
        {3, "", 1},  {3, "key right 9\n", 8}, {3, "key right\nkey left 3\n", 1}, {5, "", 1}, {6, "", 2},
        {12, "", 8}, {12, "key right\n", 8}, {12, "key left\n", 7},
        {12, "key down\nkey left\n", 7},  // page 2 moves the same window
    };
    for (const Case& c : cases) {
        char clock[40];
        std::snprintf(clock, sizeof clock, "clock 1993-%02d-10 09:00:00\n", c.month);
        test::Household h(clock + kOpenActuals + c.keys);
        // Item 1 and item 23 booked 100 m in month m; the working month's
        // actuals come from its ledger.
        ActualsTable actuals;
        for (int m = 1; m <= kMonthCount; ++m) actuals.amounts[1][static_cast<std::size_t>(m)] = 100.0f * m;
        for (int m = 1; m <= kMonthCount; ++m) actuals.amounts[23][static_cast<std::size_t>(m)] = 100.0f * m;
        test::writeActuals(h, 93, actuals);
        char key[8];
        std::snprintf(key, sizeof key, "%02d10", c.month);
        // Booking the same 100 per month number keeps the five cells one even series: with June as
        // working month the row reads 200, 300, 400, 500, 600.
        test::bookLines(h, 93, c.month,
                        {test::ledgerLine(key, 1, 100.0f * c.month), test::ledgerLine(key, 23, 100.0f * c.month)});
        EXPECT_FALSE(h.run());
        const int f = 100 * c.first;
        const bool page2 = std::string(c.keys).find("down") != std::string::npos;
        // Columns 0 to 15 are the label. The 40 columns of amounts and 24 blanks fill the rest of
        // the 80-column row.
        EXPECT_EQ(h.row(page2 ? 12 : 4).substr(16), amounts({f, f + 100, f + 200, f + 300, f + 400}) + std::string(24, ' '))
            << c.month << " " << c.keys;
        for (int k = 0; k < 5; ++k) {
            // Headers stand 64 pixels apart, the width of one eight-column amount cell.
            const std::string header = sjis("　") + std::to_string(c.first + k) + sjis("月");
            EXPECT_TRUE(test::drawnText(h, 136 + 64 * k, 38, header, 7, 10, 48)) << c.month << " " << c.keys;
        }
    }
}

TEST(ViewsMonthlyActuals, EachPageWithItsRowsAndRules) {
    for (const test::PageTurn& c : test::pageTurns("key home\n")) {
        test::Household h(kOpenActuals + c.keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(test::ruleColours(h), test::pageRules(c.page)) << c.keys;
        EXPECT_EQ(h.machine.pixel(6, 59), 9);
        EXPECT_EQ(h.machine.pixel(6, 60), 11);
        EXPECT_EQ(h.machine.pixel(200, 380), 9) << "the tall panel";
        EXPECT_TRUE(test::drawnText(h, 56, 38, sjis("項　目"), 7));
        // In Shift-JIS a full-width character takes two bytes and two columns, so 16 bytes are
        // exactly the 16 label columns.
        const auto starts = [&h](int row, const char* utf8) { return h.row(row).substr(0, 16) == sjis(utf8); };
        if (c.page == 1) {
            EXPECT_TRUE(starts(4, "  1  主食       ")) << c.keys;
            EXPECT_TRUE(starts(10, " □ ［食費小計］")) << c.keys;
            EXPECT_TRUE(starts(11, "  7  住居費     ")) << c.keys;
            EXPECT_TRUE(starts(19, " 15  教養娯楽   ")) << c.keys;
        } else {
            EXPECT_TRUE(starts(4, " 16  交際費     ")) << c.keys;
            EXPECT_TRUE(starts(11, " ■ ［支出小計］")) << c.keys;
            EXPECT_TRUE(starts(12, "  1  給与       ")) << c.keys;
            EXPECT_TRUE(starts(17, "  6  その他収入 ")) << c.keys;
            EXPECT_TRUE(starts(18, " ■ ［収入小計］")) << c.keys;
            EXPECT_TRUE(starts(19, " □ ［収 支 計］")) << c.keys;
        }
        EXPECT_EQ(h.row(20), std::string(80, ' ')) << c.keys;
        EXPECT_EQ(h.row(1), std::string(80, ' ')) << "nothing scrolled, " << c.keys;
        EXPECT_EQ(h.state->machine().text().viewportBottom(), 20) << c.keys;
        EXPECT_EQ(h.row(17).substr(58, 20), sjis("範囲を変更。　　　　"));
    }
}

TEST(ViewsMonthlyActuals, InactiveItemsInColourThreeAndOutOfEverySum) {
    test::Household h(kOpenActuals + "key down\n");
    test::setItem(h, 2, 0, sjis("副食"));
    test::setItem(h, 24, 0, sjis("賞与"));
    test::bookLines(h, 93, 5,
                    {test::ledgerLine("0501", 1, 100), test::ledgerLine("0501", 2, 40), test::ledgerLine("0501", 16, 5),
                     test::ledgerLine("0501", 23, 1000), test::ledgerLine("0501", 24, 7),
                     test::ledgerLine("0501", 7, 12345678)});
    EXPECT_FALSE(h.run());
    // May is the fifth month of the window 1 to 5, so its cell starts at column 48.
    const auto may = [&h](int row) { return h.row(row).substr(16 + 4 * 8, 8); };
    EXPECT_EQ(may(4), "      5 ");
    // 100 + 5 + 12345678 = 12345783: the 40 of inactive item 2 is left out. Eight digits overflow
    // the seven columns, so a % goes in front and the cell grows instead of losing digits.
    EXPECT_EQ(h.row(11).substr(48, 10), "%12345783 ") << "expense subtotal past seven columns";
    EXPECT_EQ(may(12), "   1000 ");
    EXPECT_EQ(may(13), "      7 ");
    EXPECT_EQ(h.colour(13, 20), 3) << "inactive income item";
    EXPECT_EQ(h.colour(12, 20), 7);
    EXPECT_EQ(may(18), "   1000 ");
    EXPECT_EQ(h.colour(18, 20), 3);
    // 1000 - 12345783: neither the 7 of inactive item 24 nor the 40 of item 2 enters the balance.
    EXPECT_EQ(h.row(19).substr(48, 11), "%-12344783 ");

    test::Household page1(kOpenActuals);
    test::setItem(page1, 2, 0, sjis("副食"));
    test::bookLines(page1, 93, 5, {test::ledgerLine("0501", 1, 100), test::ledgerLine("0501", 2, 40),
                                    test::ledgerLine("0501", 7, 12345678)});
    EXPECT_FALSE(page1.run());
    EXPECT_EQ(page1.row(5).substr(48, 8), "     40 ");
    EXPECT_EQ(page1.colour(5, 50), 3);
    EXPECT_EQ(page1.row(10).substr(48, 8), "    100 ") << "food subtotal without item 2";
    EXPECT_EQ(page1.row(11).substr(48, 10), "%12345678 ");
    EXPECT_EQ(page1.row(12).substr(0, 3), "  8") << "the long row does not push the next one";
}

TEST(ViewsMonthlyActuals, LeavingGivesTheMonthsActualsBack) {
    test::Household h(kOpenActuals + "key down\nkey esc\n");
    test::bookLines(h, 93, 5, {test::ledgerLine("0501", 4, 2500)});
    EXPECT_FALSE(h.run());
    // The table moves the viewport bottom to 20, so leaving has to set it back to 19.
    EXPECT_EQ(h.state->machine().text().viewportBottom(), 19);
    EXPECT_EQ(h.row(6).substr(19, 7), "   2500");
    EXPECT_EQ(h.row(9).substr(2, 3), sjis("□ "));
    EXPECT_EQ(h.machine.pixel(200, 380), 0) << "the tall panel's foot cleared";
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キ－で処理項目"));
}

}  // namespace
}  // namespace mabu
