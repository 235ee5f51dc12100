/*
 * Drives the budget entry screen with scripted keys and checks its text rows, pixels, beeps, the
 * budgets in memory and the file they are saved to. Most tests hand a household its whole key
 * script, put budget and ledger files into its folder and then call run(), so the files must be
 * written before that call. What is typed goes into the household's budget table first and reaches
 * the file when the screen is left or the program is closed. Two tests start the program by hand
 * instead, to look at the screen from the hot key or to end it in the middle of an entry.
 */
#include "views/budget_setting.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/start_up.h"
#include "home/side_panels.h"
#include "platform/keys.h"
#include "support/closing_keys.h"
#include "views/views_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// The monthly-totals menu, then its item 1.
const std::string kOpenBudgets = test::kMonthlyTotals + "key right\nkey return\n";

// Item 1's budget of month m is 111 m.
BudgetTable monthlyBudgets() {
    // Amounts are indexed by item, then by month counted from 1. A different value for each month
    // lets a test tell from the number alone which month is shown, such as 999 for September.
    BudgetTable t;
    for (int m = 1; m <= kMonthCount; ++m) t.amounts[1][static_cast<std::size_t>(m)] = 111.0f * m;
    return t;
}

TEST(ViewsBudgetSetting, InsertAndDeleteStepTheMonthWithABeep) {
    struct Case {
        const char* clock;
        const char* keys;
        const char* number;  // in the title's two-column blank
        const char* item1;
        int steps;  // beeps
    };
    // The month stops at 1 and 12 without wrapping, and a refused step is silent. In the last case
    // two deletes go from May to March and the insert to April: month 4, 4 * 111 = 444, three
    // beeps. Moving the item cursor in between adds none.
    const Case cases[] = {
        {"1993-09-10", "key ins\n", "10", "   1110", 1},
        {"1993-09-10", "key ins\nkey del\n", "9 ", "    999", 2},
        {"1993-12-10", "key ins\n", "12", "   1332", 0},
        {"1993-01-10", "key del\n", "1 ", "    111", 0},
        {"1993-05-10", "key del 2\nkey down\nkey ins\n", "4 ", "    444", 3},
    };
    for (const Case& c : cases) {
        test::Household h(std::string("clock ") + c.clock + " 09:00:00\n" + kOpenBudgets + c.keys);
        test::writeBudgets(h, 93, monthlyBudgets());
        EXPECT_FALSE(h.run());
        EXPECT_TRUE(test::drawnText(h, 480, 269, sjis("【 "), 13)) << c.keys;
        // The title is checked in three pieces at 8 pixels a column: three columns of opening put
        // the number at 480 + 24 = 504, and its two columns put the rest at 520.
        EXPECT_TRUE(test::drawnText(h, 504, 269, c.number, 13)) << c.clock << " " << c.keys;
        EXPECT_TRUE(test::drawnText(h, 520, 269, sjis("月度予算 】"), 13)) << c.keys;
        EXPECT_EQ(h.row(3).substr(19, 7), c.item1) << c.clock << " " << c.keys;
        // The 1 is the start-up beep.
        EXPECT_EQ(h.beeps(), 1 + c.steps) << c.clock << " " << c.keys;
        EXPECT_EQ(h.state->household.date.month, std::stoi(std::string(c.clock).substr(5, 2)))
            << "the working month stays";
        EXPECT_EQ(h.row(20).substr(9, 8), "[INS][DE");
        EXPECT_EQ(h.colour(20, 10), 6);
    }
}

TEST(ViewsBudgetSetting, ATypedBudgetShowsInTheColumnAndItsSums) {
    struct Case {
        const char* keys;
        float budget;  // of item 3 in May afterwards; 500 before
    };
    const Case cases[] = {
        {"key down 2\nkey return\ntype 30000\nkey return\n", 30000},
        {"key down 2\nkey return\ntype 7\nkey esc\n", 500},  // escape keeps the budget
    };
    for (const Case& c : cases) {
        test::Household h(kOpenBudgets + c.keys);
        BudgetTable budgets;
        budgets.amounts[3][5] = 500;
        test::writeBudgets(h, 93, budgets);
        EXPECT_FALSE(h.run());
        const std::string shown = std::to_string(static_cast<int>(c.budget));
        // Right-aligned in the seven columns of an amount: 500 gets four blanks, 30000 two.
        const std::string cell = std::string(7 - shown.size(), ' ') + shown;
        EXPECT_EQ(h.state->household.budgets.amounts[3][5], c.budget) << c.keys;
        EXPECT_EQ(h.row(5).substr(19, 7), cell) << "item 3, " << c.keys;
        // Item 3 holds the only budget, so the subtotal and the total must repeat its value, and
        // the balance is that value below zero.
        EXPECT_EQ(h.row(9).substr(19, 7), cell) << "food subtotal, " << c.keys;
        EXPECT_EQ(h.row(10).substr(47, 7), cell) << "expense total, " << c.keys;
        EXPECT_EQ(h.row(18).substr(47, 7), std::string(6 - shown.size(), ' ') + "-" + shown) << c.keys;
        EXPECT_EQ(loadBudgets(h.folder.path(), 93).amounts[3][5], 500) << "the file waits for leaving";
        EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→↑↓]キーで科目")) << "choosing again";
    }
}

TEST(ViewsBudgetSetting, TheFieldStartsAtZeroOnTheItemsRow) {
    test::Household h(kOpenBudgets + "key right\nkey return\ntype 42\n");
    BudgetTable budgets;
    // The old budget is there to show that the field does not start from it: typing 42 gives 42,
    // with nothing of 9999 left.
    budgets.amounts[16][5] = 9999;
    test::writeBudgets(h, 93, budgets);
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.row(3).substr(47, 7), "     42") << "item 16's row, columns 49-54";
    EXPECT_EQ(h.colour(3, 54), 2);
}

TEST(ViewsBudgetSetting, LeavingWritesTheBudgetsAndGivesTheBalancePanelBack) {
    // A household without keys serves as the picture of the untouched balance panel.
    test::Household fresh("");
    EXPECT_FALSE(fresh.run());

    test::Household h(kOpenBudgets + "key down 2\nkey return\ntype 30000\nkey return\nkey esc\n");
    h.book(93, 5, {test::ledgerLine("0517", 4, 1200)});
    test::writeBudgets(h, 93, BudgetTable{});
    const fs::path file = h.area() / "yosdt";
    EXPECT_FALSE(h.run());
    EXPECT_EQ(loadBudgets(h.folder.path(), 93).amounts[3][5], 30000);
    EXPECT_EQ(h.row(20), std::string(80, ' '));
    EXPECT_EQ(h.row(6).substr(19, 7), "   1200") << "the month's actuals again";
    EXPECT_TRUE(test::drawnText(h, 552, 269, "   -1200", 15));
    int differences = 0;
    // Compares only the part left of x = 552, where the figure starts: that figure is -1200 here,
    // while nothing was booked in the other household.
    for (int y = 261; y <= 292; ++y)
        for (int x = 452; x <= 551; ++x) differences += h.machine.pixel(x, y) != fresh.machine.pixel(x, y);
    EXPECT_EQ(differences, 0) << "the balance panel's frame and caption";
    EXPECT_FALSE(h.state->balancePanelCover);

    // Written even when nothing changed.
    test::Household unchanged(kOpenBudgets + "key esc\n");
    test::writeBudgets(unchanged, 93, BudgetTable{});
    const fs::path untouched = unchanged.folder.path() / "MAB93" / "yosdt";
    // Dating the file back a day makes a rewrite show however coarse the file system's time stamps
    // are.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(untouched, old);
    EXPECT_FALSE(unchanged.run());
    EXPECT_GT(fs::last_write_time(untouched), old);
}

TEST(ViewsBudgetSetting, ARedrawOfTheRightColumnShowsTheTitleWhileOpen) {
    struct Case {
        const char* keys;
        bool leaves;
    };
    for (const Case c : {Case{"key ins\nkey calc\nkey left\n", false}, {"key ins\nkey calc\nkey esc\n", true}}) {
        // The script holds no keys to open the screen, because the screen's function is called
        // directly once start-up is done.
        test::Household h(c.keys);
        ProgramState& state = *h.state;
        h.machine.backend.runPrelude();
        startUp(state);
        PageImage before, after;
        // Runs when the script presses the calculator key, while the screen is still open. It
        // takes the right-hand column's picture, blacks the column out, has it redrawn and takes
        // it again; equal pictures mean the redraw knows about the title.
        h.machine.machine.onHotKey([&] {
            GraphicsPages& g = state.machine().graphics();
            before = g.getImage(452, 191, 639, 292);
            g.fillBox(452, 191, 639, 292, 0);
            drawRightColumnPanels(state);
            after = g.getImage(452, 191, 639, 292);
        });
        if (c.leaves)
            BudgetSetting(state);
        else
            EXPECT_THROW(BudgetSetting(state), headless::ScriptExhausted);
        // Fails if the hot key handler did not run; without this, two empty pictures would compare
        // equal.
        ASSERT_FALSE(before.pixels.empty()) << c.keys;
        EXPECT_EQ(after.pixels, before.pixels) << c.keys;
        if (!c.leaves) {
            EXPECT_TRUE(test::drawnText(h, 504, 269, "6 ", 13)) << "the month shown";
        }
        EXPECT_FALSE(state.balancePanelCover) << "cleared however the screen is left, " << c.keys;
        // With the cover gone, the same redraw must bring the balance panel and its caption
        // instead of the title.
        drawRightColumnPanels(state);
        EXPECT_TRUE(test::drawnText(h, 465, 269, sjis("残 金"), 8)) << c.keys;
    }
}

TEST(ViewsBudgetSetting, TheCalculatorGivesTheTitlePanelBack) {
    // Opened over the right-hand column during the item choice and closed
    // again: the title panel, month 6 in it, stands where it stood.
    const auto balancePlace = [](test::Household& h) {
        EXPECT_FALSE(h.run());
        return h.machine.display.graphics.getImage(452, 261, 639, 292).pixels;
    };
    test::Household before(kOpenBudgets + "key ins\n");
    test::Household after(kOpenBudgets + "key ins\nkey calc\ntype 12+3=\nkey end\n");
    EXPECT_EQ(balancePlace(after), balancePlace(before));
    EXPECT_TRUE(test::drawnText(after, 504, 269, "6 ", 13));
    // 12 + 3 = 15 in the display proves that the calculator really opened and took the keys.
    EXPECT_EQ(after.state->home.calculatorDisplay, "          15");
}

TEST(ViewsBudgetSetting, ClosingTheProgramSavesTheBudgetsTypedSoFar) {
    // Opens the screen, goes down to item 3 and confirms 30000, steps from May to June with
    // Insert, goes down to item 4 and types a 5 without confirming it. The keys end there, inside
    // the open field.
    const std::deque<std::string> keys = {keys::kRight, keys::kRight, keys::kReturn, keys::kRight,
                                          keys::kReturn, keys::kDown,  keys::kDown,  keys::kReturn,
                                          "3",           "0",          "0",          "0",
                                          "0",           keys::kReturn, keys::kInsert, keys::kDown, keys::kReturn, "5"};
    test::Household h("");
    test::TestMachine& tm = h.machine;
    test::KeysEndingAtRead closingKeys(keys, 0);
    // Shares the household's display and its other services and replaces only the source of the
    // keys.
    Machine closing(tm.display, Services{closingKeys, tm.backend, tm.backend, tm.backend, tm.backend});
    ProgramState state(closing, h.folder.path());
    EXPECT_THROW(runHousehold(state), QuitRequested);
    ASSERT_TRUE(closingKeys.usedUp());
    const BudgetTable saved = loadBudgets(h.folder.path(), 93);
    EXPECT_EQ(saved.amounts[3][5], 30000);
    // Item 4 in June, where the unconfirmed 5 would have gone.
    EXPECT_EQ(saved.amounts[4][6], 0) << "a field not confirmed is no budget";
}

}  // namespace
}  // namespace mabu
