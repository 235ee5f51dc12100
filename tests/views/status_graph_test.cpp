/*
 * Drives the program by key script to the graph of a month's budget and spending and checks it
 * pixel by pixel. Budgets, items and ledger lines are written first, the run draws the graph, and
 * the helpers then look for bars at positions worked out from the day and the amount. The plot is
 * 200 pixels high, from the zero line at y 298 up to the full scale at y 98, and the scale is the
 * larger of the month's budget and its spending. The last two tests differ: one wires up its own
 * Machine to watch the beeps, the other calls computeMonthSpending directly.
 */
#include "views/status_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "views/views_support.h"

namespace mabu {
namespace {

using test::ledgerLine;

const std::string kOpenGraph = "key right\nkey return\n";

BudgetTable budgetOf(int item, int month, float amount) {
    BudgetTable t;
    t.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] = amount;
    return t;
}

// The budget line (colour 6) and the legend are drawn over the bars.
bool edge(const test::Household& h, int x, int y, int colour) {
    // Pixels inside the legend box pass unchecked, and colour 6 passes everywhere. A bar for day
    // 10 spans x 195 to 202, so its sides are skipped from y 106 to 144 while its top at y 98 is
    // still tested.
    const bool legend = x >= 140 && x < 212 && y >= 106 && y <= 144;
    const int p = h.machine.pixel(x, y);
    return legend || p == colour || p == 6;
}

// A raised thin bar with an open bottom from y = top down to 296.
void expectBar(const test::Household& h, int day, int top, const char* name) {
    // A bar is eight pixels wide and the next day's starts right beside it: day 1 covers x 123 to
    // 130, day 2 x 131 to 138.
    const int x1 = 8 * day + 115, x2 = 8 * day + 122;
    for (int x = x1; x <= x2; ++x)
        for (const int y : {top, top + 1}) ASSERT_TRUE(edge(h, x, y, 11)) << name << ": day " << day << " top " << x;
    // The light top edge is two pixels thick, so the sides are checked from the third row on. With
    // top at 296 this loop does not run and the top edge alone is tested.
    for (int y = top + 2; y <= 296; ++y) {
        ASSERT_TRUE(edge(h, x1, y, 11) && edge(h, x1 + 1, y, 11)) << name << ": day " << day << " left " << y;
        ASSERT_TRUE(edge(h, x2 - 1, y, 9) && edge(h, x2, y, 9)) << name << ": day " << day << " right " << y;
    }
    // A bar reaching higher than expected would still have matching sides below, so the pixel just
    // above the corner must not be light.
    EXPECT_NE(h.machine.pixel(x1, top - 1), 11) << name << ": day " << day << " is taller";
    EXPECT_NE(h.machine.pixel(x1 + 3, 296), 9) << name << ": day " << day << " has a bottom edge";
}

void expectNoBar(const test::Household& h, int day, const char* name) {
    // Bars reach down to y 296, so one look at the two lower corners is enough to find an
    // unexpected one.
    EXPECT_NE(h.machine.pixel(8 * day + 115, 296), 11) << name << ": day " << day;
    EXPECT_NE(h.machine.pixel(8 * day + 122, 296), 9) << name << ": day " << day;
}

// A bar's top is 298 - 200 * (spending up to that day) / scale, and only days with a booking get a
// bar. In the negative case 3000 of 4000 gives 148, and the refund of 1000 lowers day 5 to 2000,
// which gives 198.
TEST(ViewsStatusGraph, BarsRiseWithTheSpendingSoFar) {
    struct Bar {
        int day, top;
    };
    struct Case {
        const char* name;
        float budget;  // item 1, May
        std::vector<LedgerLine> lines;
        std::vector<Bar> bars;
    };
    const Case cases[] = {
        // Scale 4000: 1000 is 50 pixels, both days together 200.
        {"days 3 and 10", 0, {ledgerLine("0503", 2, 1000), ledgerLine("0510", 7, 3000)}, {{3, 248}, {10, 98}}},
        // 2.5 and 7.5 pixels: 295.5 and 290.5 go to the even neighbour.
        {"halves to even", 80, {ledgerLine("0501", 1, 1), ledgerLine("0502", 1, 2)}, {{1, 296}, {2, 290}}},
        {"a negative day", 4000, {ledgerLine("0503", 1, 3000), ledgerLine("0505", 1, -1000)}, {{3, 148}, {5, 198}}},
        // Days 40 and 0 count in the scale but stand at no day.
        {"days outside the month", 0,
         {ledgerLine("0540", 1, 500), ledgerLine("0510", 1, 1000), ledgerLine("0500", 1, 500)}, {{10, 198}}},
        {"income and inactive items", 1000,
         {ledgerLine("0504", 23, 90000), ledgerLine("0504", 9, 2000)}, {{4, 98}}},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenGraph);
        // Item 9 is inactive in every case, but only the last one books to it. Its 2000 still
        // counts and, being above the budget of 1000, sets the scale, so the bar reaches 98; the
        // income of item 23 does not count.
        test::setItem(h, 9, 0, sjis("通信費"));
        test::writeBudgets(h, 93, budgetOf(1, 5, c.budget));
        test::bookLines(h, 93, 5, c.lines);
        EXPECT_FALSE(h.run());
        // 32 entries let the day number 1 to 31 serve as the index; entry 0 stays unused.
        std::vector<bool> barred(32);
        for (const Bar& b : c.bars) {
            expectBar(h, b.day, b.top, c.name);
            barred[static_cast<std::size_t>(b.day)] = true;
        }
        for (int d = 1; d <= 31; ++d)
            if (!barred[static_cast<std::size_t>(d)]) expectNoBar(h, d, c.name);
    }
}

TEST(ViewsStatusGraph, FrameLabelsGridTicksAndLegend) {
    test::Household h(kOpenGraph);
    // A budget without any booking is enough for the graph to open, and it alone sets the scale of
    // 85000.
    test::writeBudgets(h, 93, budgetOf(1, 5, 85000));
    EXPECT_FALSE(h.run());
    const auto p = [&h](int x, int y) { return h.machine.pixel(x, y); };
    EXPECT_TRUE(test::drawnText(h, 110, 44, sjis("［93年 5月度］予算と実績の状況確認"), 15));
    // Labels start 8 pixels above the line they belong to: 290, 190 and 90 for the lines at 298,
    // 198 and 98.
    EXPECT_TRUE(test::drawnText(h, 45, 290, "     0", 7));
    EXPECT_TRUE(test::drawnText(h, 45, 190, " 42500", 7));
    EXPECT_TRUE(test::drawnText(h, 45, 90, " 85000", 7));
    EXPECT_TRUE(test::drawnText(h, 123, 308, "1", 7));
    // Ten characters of 8 pixels from one number to the next match ten days of 8 pixels, so a
    // single string labels three ticks.
    EXPECT_TRUE(test::drawnText(h, 199, 308, "11        21        31", 7));
    EXPECT_TRUE(test::drawnText(h, 230, 328, sjis("日付"), 7));
    EXPECT_TRUE(test::drawnText(h, 18, 58, sjis("金額（円）"), 7));
    // Sunken frame: dark top and left, light bottom and right.
    EXPECT_EQ(p(100, 150), 9);
    EXPECT_EQ(p(250, 68), 9);
    EXPECT_EQ(p(400, 150), 11);
    EXPECT_EQ(p(250, 298), 11);
    // Grid: two pixels off, two on, from the frame's left edge.
    for (int x = 102; x <= 230; ++x) ASSERT_EQ(p(x, 198), (x - 100) % 4 >= 2 ? 5 : 10) << x;
    for (int x = 102; x <= 300; ++x) ASSERT_EQ(p(x, 98), (x - 100) % 4 >= 2 ? 5 : 10) << x;
    // A tick is a four-pixel sunken notch below the frame, dark on the left and light on the right
    // and at the foot. Day 1 has it at x 125 to 128, in the middle of the bar's x 123 to 130.
    for (const int d : {1, 11, 21, 31}) {
        const int x = 8 * d + 117;
        for (int y = 299; y <= 304; ++y) ASSERT_EQ(p(x, y), 9) << d;
        // The two inner columns start at 298, one row above the sides, because the notch also cuts
        // through the frame's bottom line.
        for (int y = 298; y <= 304; ++y) ASSERT_TRUE(p(x + 1, y) == 10 && p(x + 2, y) == 10) << d;
        for (int y = 299; y <= 305; ++y) ASSERT_EQ(p(x + 3, y), 11) << d;
        EXPECT_TRUE(p(x, 305) == 11 && p(x + 1, 305) == 11 && p(x + 2, 305) == 11) << d;
        EXPECT_TRUE(p(x, 298) == 11 && p(x + 3, 298) == 11) << "frame beside the tick " << d;
        EXPECT_EQ(p(x, 306), 10) << d;
    }
    for (int x = 140; x <= 160; ++x) EXPECT_EQ(p(x, 113), 6);
    EXPECT_TRUE(test::drawnText(h, 180, 106, sjis("予算"), 7));
    EXPECT_TRUE(test::drawnText(h, 180, 128, sjis("実績"), 7));
    EXPECT_EQ(p(146, 140), 11);
    EXPECT_EQ(p(154, 140), 9);
    EXPECT_EQ(p(150, 128), 11);
    EXPECT_EQ(p(150, 144), 10) << "open bottom";
    // One beep belongs to the start-up, the other comes by the time the graph stands; later tests
    // count from this 2.
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_EQ(h.markedItem(BarLevel::Main, 6), 2);
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[↑↓]キーで前後月度"));
}

// A label has six columns. A number that fits is cut to whole units, so half of 7 shows 3; a
// longer one is rounded to 万 (10,000) or 億 (100,000,000). Half of 6672838 is 3336419, which
// becomes 334万, while half of 1234567 still fits as 617283.
TEST(ViewsStatusGraph, LabelsThatDoNotFitAreShownInManAndOku) {
    struct Case {
        float scaleMax;
        const char* top;
        const char* middle;
    };
    const Case cases[] = {
        {7, "     7", "     3"},
        {85000, " 85000", " 42500"},
        {999999, "999999", "499999"},  // only the blank sign position goes
        {1234567, " 123万", "617283"},
        {6672838, " 667万", " 334万"},
        {123456789.0f, " 1.2億", "6173万"},
    };
    for (const Case& c : cases) {
        test::Household h(kOpenGraph);
        // Item 22 is the last expense item, so this also shows that the budget sum reaches the end
        // of the expense range.
        test::writeBudgets(h, 93, budgetOf(22, 5, c.scaleMax));
        EXPECT_FALSE(h.run());
        EXPECT_TRUE(test::drawnText(h, 45, 90, sjis(c.top), 7)) << c.scaleMax;
        EXPECT_TRUE(test::drawnText(h, 45, 190, sjis(c.middle), 7)) << c.scaleMax;
    }
}

TEST(ViewsStatusGraph, TheBudgetLineEndsOnTheMonthsLastDay) {
    struct Case {
        const char* clock;
        int year, month, days;
        float budget, spending;
    };
    const Case cases[] = {
        {"1993-02-10", 93, 2, 28, 1000, 0},
        {"1992-02-10", 92, 2, 29, 1000, 0},
        {"1993-04-10", 93, 4, 30, 1000, 400},
        {"1993-05-17", 93, 5, 31, 1000, 0},
        {"1993-05-17", 93, 5, 31, 0, 1000},  // no budget: the line ends on the zero line
    };
    for (const Case& c : cases) {
        test::Household h(std::string("clock ") + c.clock + " 09:00:00\n" + kOpenGraph);
        test::writeBudgets(h, c.year, budgetOf(1, c.month, c.budget));
        char key[8];
        std::snprintf(key, sizeof key, "%02d05", c.month);
        h.book(c.year, c.month, {ledgerLine(key, 1, c.spending)});
        EXPECT_FALSE(h.run());
        // With a budget the line ends at the full scale, as spending is never above it in those
        // cases. Without one it ends on the zero line, and the spending of 1000 is what provides a
        // scale.
        const int yB = c.budget > 0 ? 98 : 298;
        // The end follows the length of the month: 28 days give x 344, 29 give 352 and 31 give
        // 368.
        const int xEnd = 8 * c.days + 120;
        // The line comes in at 45 degrees, so y at x 320 lies as far below the end as 320 lies
        // left of it. For 31 days that is 48 pixels: 98 + 48 = 146.
        const int yMid = yB + 8 * c.days - 200;
        EXPECT_EQ(h.machine.pixel(128, 268), 6) << c.clock;
        EXPECT_EQ(h.machine.pixel(320, yMid), 6) << c.clock;
        EXPECT_EQ(h.machine.pixel(xEnd, yB), 6) << c.clock;
        EXPECT_NE(h.machine.pixel(xEnd + 1, yB), 6) << c.clock;
        // A line drawn one step too far would continue diagonally, up and to the right, so that
        // pixel is checked besides the one straight ahead.
        EXPECT_NE(h.machine.pixel(xEnd + 1, yB - 1), 6) << c.clock;
        // The day axis does not shrink with the month: the tick for day 31 is there in February
        // too.
        EXPECT_EQ(h.machine.pixel(8 * 31 + 117, 300), 9) << "the day-31 tick, " << c.clock;
    }
}

TEST(ViewsStatusGraph, RefusedKeysBeepAndChangeNothing) {
    struct Case {
        const char* clock;
        const char* keys;
        int month;
        int refused;
    };
    const Case cases[] = {
        {"1993-05-17", "key up\n", 5, 1},  // today's month
        {"1993-01-17", "key down\n", 1, 1},
        {"1993-05-17", "key home\nkey ins\n", 5, 2},
    };
    for (const Case& c : cases) {
        test::Household h(std::string("clock ") + c.clock + " 09:00:00\n" + kOpenGraph + c.keys);
        // The budget goes into the clock's month, since a month without data would not keep the
        // graph open.
        test::writeBudgets(h, 93, budgetOf(1, c.month, 500));
        EXPECT_FALSE(h.run());
        // Each refused key adds exactly one beep to the two of opening the graph.
        EXPECT_EQ(h.beeps(), 2 + c.refused) << c.keys;
        EXPECT_EQ(h.state->household.date.month, c.month) << c.keys;
        EXPECT_TRUE(test::drawnText(h, 45, 90, "   500", 7)) << "still the same graph, " << c.keys;
    }
}

// The upper limit is today's month only within the current year; in a past year the steps go on to
// December and stop there, without passing into the next January.
TEST(ViewsStatusGraph, APastYearStepsUpToDecember) {
    // Today is May 94; the date change goes back to May 93, then the graph.
    const std::string graphOf93 = "clock 1994-05-17 09:00:00\nkey right 3\nkey return\nkey home\nkey home\n"
                                  "type 93\nkey return\nkey return\nkey return\nkey return\nkey return\n"
                                  "key left 2\nkey return\n";
    BudgetTable budgets;
    // Each month of 93 needs a budget, because stepping into a month without data would show the
    // message and leave the graph.
    for (int m = 1; m <= kMonthCount; ++m) budgets.amounts[1][static_cast<std::size_t>(m)] = 500;
    const auto run = [&](const std::string& keys) {
        auto h = std::make_unique<test::Household>(graphOf93 + keys);
        h->book(94, 5, {});
        test::writeBudgets(*h, 93, budgets);
        EXPECT_FALSE(h->run());
        return h;
    };
    const auto june = run("key up\n");
    EXPECT_TRUE(test::drawnText(*june, 110, 44, sjis("［93年 6月度］予算と実績の状況確認"), 15));
    EXPECT_EQ(june->state->household.date.month, 6);

    // Seven steps from May reach December; the eighth, below, must change nothing but the beep
    // count.
    const auto december = run("key up 7\n");
    EXPECT_TRUE(test::drawnText(*december, 110, 44, sjis("［93年12月度］予算と実績の状況確認"), 15));
    const auto past = run("key up 8\n");
    EXPECT_TRUE(test::drawnText(*past, 110, 44, sjis("［93年12月度］予算と実績の状況確認"), 15));
    EXPECT_EQ(past->beeps(), december->beeps() + 1) << "up from December is refused";
}

// Stepping loads the other month's ledger into the shared household state, so leaving the graph
// has to load the month the user came from again. The first run stops on April's graph, the second
// goes on to leave it.
TEST(ViewsStatusGraph, SteppingRedrawsTheInteriorAndLeavingRestoresTheMonth) {
    test::Household h(kOpenGraph + "key down\n");
    h.book(93, 4, {ledgerLine("0403", 1, 800)});
    h.book(93, 5, {ledgerLine("0520", 1, 1000), ledgerLine("0521", 1, 1000)});
    EXPECT_FALSE(h.run());
    EXPECT_TRUE(test::drawnText(h, 110, 44, sjis("［93年 4月度］予算と実績の状況確認"), 15));
    EXPECT_TRUE(test::drawnText(h, 45, 90, "   800", 7));
    // April's 800 is the whole scale, so the bar reaches the top. May's bar on day 20 has to be
    // gone, which shows that the old interior was cleared.
    expectBar(h, 3, 98, "April");
    expectNoBar(h, 20, "April");
    EXPECT_EQ(h.state->household.ledger.lineCount, 1);
    EXPECT_EQ(h.beeps(), 3);

    test::Household back(kOpenGraph + "key down\nkey esc\n");
    back.book(93, 4, {ledgerLine("0403", 1, 800)});
    back.book(93, 5, {ledgerLine("0520", 1, 1000), ledgerLine("0521", 1, 1000)});
    EXPECT_FALSE(back.run());
    EXPECT_EQ(back.state->household.date.month, 5);
    EXPECT_EQ(back.state->household.ledger.lineCount, 2);
    // Ledger lines are counted from 1, so this is the first line of May.
    EXPECT_EQ(back.state->household.ledger.lines[1].dateKey, "0520");
    // May's bookings are on the 20th and 21st, so a zero here shows that the totals belong to the
    // day and not to the month.
    EXPECT_EQ(back.row(3).substr(19, 7), "      0") << "the day totals of the 17th";
    EXPECT_EQ(back.row(16).substr(58, 20), sjis("[←→]キーで処理項目"));
}

// Records what the screen showed at each beep, and when.
class BeepWitness : public Beeper {
public:
    explicit BeepWitness(test::TestMachine& m) : m_(m) {}
    // The screen is copied before the beep is passed on, so an entry shows what stood there when
    // the program asked for the sound.
    void beep() override {
        at.push_back(m_.backend.monotonic().count());
        // Rows 8 and 9 are joined into one string; the second row starts at offset 80.
        rows.push_back(m_.display.text.rowText(8) + m_.display.text.rowText(9));
        colours.push_back(m_.display.text.cell(8, 14).colour);
        m_.backend.beep();
    }
    // The three vectors grow together, so one index names the same beep in each.
    std::vector<long long> at;
    std::vector<std::string> rows;
    std::vector<int> colours;

private:
    test::TestMachine& m_;
};

// The message stands between two beeps, so the last entry of the witness holds the message and the
// gap to the one before is the waiting time. Afterwards the program must be back in the month from
// which the graph was opened.
TEST(ViewsStatusGraph, AMonthWithoutDataShowsTheMessageFourSecondsThenLeaves) {
    struct Case {
        const char* name;
        const char* keys;
        std::vector<LedgerLine> april, may;
        int beepsBefore;  // start-up and whatever came before the message
    };
    const Case cases[] = {
        {"nothing booked or budgeted", "key right\nkey return\n", {}, {}, 1},
        // A negative total leaves no scale to draw to.
        {"only a refund", "key right\nkey return\n", {}, {ledgerLine("0510", 3, -500)}, 1},
        // April set in the monthly menu (its month step beeps), then up into May.
        {"up into a month without data",
         "key right 2\nkey return\nkey down\nkey return\nkey left\nkey return\nkey up\n",
         {ledgerLine("0410", 3, 700)}, {}, 3},
    };
    for (const Case& c : cases) {
        test::Household h(c.keys);
        test::bookLines(h, 93, 4, c.april);
        test::bookLines(h, 93, 5, c.may);
        BeepWitness witness(h.machine);
        test::TestMachine& tm = h.machine;
        // h.run() is not used here, because the witness has to take the beeper's place among the
        // services. The prelude, start-up and main loop are therefore called one by one, on the
        // folder that h prepared.
        Machine machine(tm.display, Services{tm.backend, tm.backend, witness, tm.backend, tm.backend});
        ProgramState state(machine, h.folder.path());
        tm.backend.runPrelude();
        // The main loop goes on asking for keys, so the end of the script, reported by this
        // exception, is the expected way out.
        EXPECT_THROW(
            {
                startUp(state);
                mainLoop(state);
            },
            headless::ScriptExhausted)
            << c.name;
        // A beep, the message, four seconds, a beep.
        ASSERT_EQ(witness.at.size(), static_cast<std::size_t>(c.beepsBefore + 2)) << c.name;
        const std::size_t last = witness.at.size() - 1;
        // The clock counts milliseconds.
        EXPECT_EQ(witness.at[last] - witness.at[last - 1], 4000) << c.name;
        const std::string& shown = witness.rows[last];
        EXPECT_EQ(shown.substr(13, 28), sjis("表示データが有りません。！！")) << c.name;
        EXPECT_EQ(shown.substr(80 + 13, 38), sjis("予算の設定か実績の入力を行って下さい。")) << c.name;
        EXPECT_EQ(witness.colours[last], 7) << c.name;
        // Where April has bookings the graph was opened in April and stepped up into May, so April
        // and its single line must be back. The other cases never leave May.
        EXPECT_EQ(state.household.date.month, c.april.empty() ? 5 : 4) << c.name;
        EXPECT_EQ(state.household.ledger.lineCount, c.april.empty() ? static_cast<int>(c.may.size()) : 1) << c.name;
        EXPECT_EQ(tm.display.text.rowText(8).find(sjis("表示")), std::string::npos) << c.name;
        EXPECT_EQ(tm.display.text.rowText(16).substr(58, 20), sjis("[←→]キーで処理項目")) << c.name;
    }
}

// Spending and budget follow different rules. Lines of expense items 1 to 22 count whether or not
// the item is active, while the budget total takes active expense items only.
TEST(ViewsStatusGraph, MonthSpendingCountsExpenseLinesOfEveryDay) {
    MonthLedger ledger;
    const LedgerLine lines[] = {ledgerLine("0531", 22, 10), ledgerLine("0599", 1, 5), ledgerLine("05-1", 1, 7),
                                ledgerLine("0531", 23, 1000), ledgerLine("05 7", 3, 2)};
    // The counter is raised before use, so the lines fill from index 1 and slot 0 stays unused.
    for (const LedgerLine& l : lines) ledger.lines[static_cast<std::size_t>(++ledger.lineCount)] = l;
    ItemTable items;
    items.rows[1].active = 1;
    BudgetTable budgets;
    budgets.amounts[1][5] = 100;
    budgets.amounts[2][5] = 50;  // inactive
    budgets.amounts[23][5] = 70;
    const MonthSpending s = computeMonthSpending(ledger, items, budgets, 5);
    // 10 + 5 + 7 + 2: the lines with day 99 and day -1 count in the total although they belong to
    // no day of the month, and the 1000 of income item 23 is left out.
    EXPECT_EQ(s.actualTotal, 24);
    EXPECT_EQ(s.dailySpend[31], 10);
    // The key "05 7" has a blank in place of the leading zero and is still read as day 7.
    EXPECT_EQ(s.dailySpend[7], 2);
    // Only item 1 is left: item 2 is inactive and item 23 is income.
    EXPECT_EQ(s.budgetTotal, 100);
}

}  // namespace
}  // namespace mabu
