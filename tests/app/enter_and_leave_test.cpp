// Every screen, entered and left, gives the home screen back exactly as a
// fresh start-up draws it: graphics page 0, text and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/side_panels.h"
#include "support/household.h"

namespace mabu {
namespace {

// What can be seen of one home screen, copied out so that it outlives the household it was read
// from. expectSame indexes two of these in step, which relies on both coming from imageOf and so
// having equal sizes.
struct HomeImage {
    Page page0{};
    std::vector<std::string> rows;
    // Flat, 80 entries to a text row: the colour at row r, column c, both counted from 1, sits at
    // (r - 1) * 80 + c - 1, so row 3, column 6 is index 165.
    std::vector<int> colours;
};

HomeImage imageOf(const test::Household& h) {
    HomeImage image;
    image.page0 = h.machine.display.graphics.page(0);
    for (int r = 1; r <= 20; ++r) {
        image.rows.push_back(h.row(r));
        for (int c = 1; c <= 80; ++c) image.colours.push_back(h.colour(r, c));
    }
    return image;
}

// The script run on a household whose working month holds `lines` lines of
// the working day.
HomeImage afterScript(const std::string& script, int lines = 0) {
    test::Household h(script);
    h.book(93, 5, {});
    MonthLedger ledger;
    for (int i = 1; i <= lines; ++i)
        addLedgerLine(h.folder.path(), 93, 5, ledger, {"0517", i % 28 + 1, 100.0f * i, std::string(40, ' ')}, {});
    // A failed check names the script but does not return, so the picture is still taken and
    // compared.
    EXPECT_FALSE(h.run()) << script;
    return imageOf(h);
}

// A fresh start-up whose closed calculator shows a display.
HomeImage freshWithCalculator(const char* display) {
    // No lines are booked here, so a table row that names a calculator display must keep its line
    // count at 0.
    test::Household h("");
    EXPECT_FALSE(h.run());
    // The display has to be set before the panel is drawn from the state, and the image read only
    // after that.
    h.state->home.calculatorDisplay = display;
    calculatorPanel(*h.state, CalculatorMode::Closed, region::kCalculatorOriginX, region::kCalculatorOriginY);
    return imageOf(h);
}

void expectSame(const HomeImage& fresh, const HomeImage& got, const char* screen) {
    // Differing pixels are summed into one number, so a wholly different picture gives one failure
    // and not one per pixel.
    int pixelDiffs = 0;
    for (std::size_t i = 0; i < fresh.page0.size(); ++i) pixelDiffs += fresh.page0[i] != got.page0[i];
    EXPECT_EQ(pixelDiffs, 0) << screen;
    for (std::size_t r = 0; r < fresh.rows.size(); ++r)
        EXPECT_EQ(got.rows[r], fresh.rows[r]) << screen << ": text row " << r + 1;
    // Stops at the first wrong colour, since one badly coloured area could otherwise report up to
    // 1600 failures. Index 85 is named as row 2, column 6.
    for (std::size_t i = 0; i < got.colours.size(); ++i)
        if (got.colours[i] != fresh.colours[i]) {
            ADD_FAILURE() << screen << ": colour of text row " << i / 80 + 1 << ", column " << i % 80 + 1;
            break;
        }
}

TEST(AppEnterAndLeave, EveryScreenGivesTheHomeScreenBack) {
    struct Row {
        const char* screen;
        // The moves along the main bar must cancel out, because the picture is compared with one
        // whose cursor never moved. Either the way back mirrors the way in, as right 3 and left 3,
        // or it goes on round the bar, as right 4 and then right 2.
        const char* keys;  // in, out, and the main bar's cursor back on item 1
        int lines = 0;     // booked in the working month beforehand
        // Below 0 means unchanged. The row that cancels the newest line has 20 and 19: its script
        // runs on 20 lines, and the fresh start it is held against books only the first 19.
        int linesAfter = -1;  // the lines a fresh start is compared with, when the screen changed them
        // Compared to the character, so the padding counts: the displays are 12 characters wide
        // with the number at the right, 15 having ten spaces before it.
        const char* calculatorDisplay = nullptr;  // what the closed calculator shows after
    };
    const Row rows[] = {
        {"input menu", "key return\nkey left\nkey return\n"},
        {"monthly totals menu", "key right 2\nkey return\nkey return\nkey left 2\n"},
        {"print menu", "key right 4\nkey return\nkey return\nkey right 2\n"},
        {"detail print", "key right 4\nkey return\nkey left 3\nkey return\nkey right 3\nkey return\nkey right 2\n"},
        {"totals print", "key right 4\nkey return\nkey left 2\nkey return\nkey right 2\nkey return\nkey right 2\n"},
        {"memo print", "key right 4\nkey return\nkey left\nkey return\nkey right\nkey return\nkey right 2\n"},
        {"ledger entry", "key return\nkey return\nkey esc\nkey left\nkey return\n"},
        {"ledger entry, a line abandoned", "key return\nkey return\nkey return\nkey esc\nkey esc\nkey left\nkey return\n"},
        {"memo entry", "key return\nkey right\nkey return\nkey esc\nkey right 2\nkey return\n"},
        {"memo entry, a memo written", "key return\nkey right\nkey return\nkey return\ntype 買い物\nkey return\nkey esc\nkey right 2\nkey return\n"},
        {"correction, no lines", "key return\nkey right 2\nkey return\nkey right\nkey return\n"},
        {"correction", "key return\nkey right 2\nkey return\nkey esc\nkey right\nkey return\n", 20},
        {"correction, a note corrected", "key return\nkey right 2\nkey return\nkey right 2\nkey return\ntype x\nkey return\nkey esc\nkey right\nkey return\n", 20},
        {"correction, the newest line cancelled", "key return\nkey right 2\nkey return\nkey left\nkey return\ntype y\nkey return\nkey esc\nkey right\nkey return\n", 20, 19},
        {"date change", "key right 3\nkey return\nkey esc\nkey left 3\n"},
        {"date change, the day kept", "key right 3\nkey return\nkey return\nkey left 3\n"},
        {"date change, moves undone", "key right 3\nkey return\nkey right\nkey down\nkey esc\nkey left 3\n"},
        {"date change, a direct entry into June undone",
         "key right 3\nkey return\nkey home\nkey return\nkey home\ntype 6\nkey return\nkey return\nkey return\n"
         "key esc\nkey left 3\n"},
        {"date change, a new year declined",
         "key right 3\nkey return\nkey home\nkey home\ntype 94\nkey return\nkey return\nkey return\nkey return\n"
         "key return\nkey esc\nkey left 3\n"},
        {"calculator", "key calc\ntype 12+3=\nkey end\n", 0, -1, "          15"},
        {"calculator during the date change", "key right 3\nkey return\nkey calc\ntype 4\nkey end\nkey esc\nkey left 3\n", 0,
         -1, "           4"},
        {"calculator during ledger entry", "key return\nkey return\nkey calc\nkey end\nkey esc\nkey left\nkey return\n", 0, -1,
         "           0"},
        {"status graph, no data", "key right\nkey return\nkey left\n"},
        {"status graph of a budget typed first",
         "key right 2\nkey return\nkey right\nkey return\nkey return\ntype 100\nkey return\nkey esc\n"
         "key left\nkey return\nkey left\nkey return\nkey down\nkey esc\nkey left\n"},
        {"budget setting", "key right 2\nkey return\nkey right\nkey return\nkey ins\nkey esc\nkey left\nkey return\nkey left 2\n"},
        {"monthly actuals",
         "key right 2\nkey return\nkey right 2\nkey return\nkey down\nkey right\nkey esc\nkey left 2\nkey return\nkey left 2\n"},
        {"budget versus actual",
         "key right 2\nkey return\nkey right 3\nkey return\nkey down\nkey esc\nkey right 2\nkey return\nkey left 2\n"},
        {"item details",
         "key right 2\nkey return\nkey right 4\nkey return\nkey return\nkey return\nkey esc\nkey right\nkey return\n"
         "key left 2\n"},
        {"calculator during budget setting",
         "key right 2\nkey return\nkey right\nkey return\nkey calc\ntype 7\nkey end\nkey esc\nkey left\nkey return\n"
         "key left 2\n",
         0, -1, "           7"},
    };
    for (const Row& row : rows) {
        const int after = row.linesAfter < 0 ? row.lines : row.linesAfter;
        // Both images come from households of their own, so nothing carries over from one row to
        // the next, and a failing screen does not keep the later ones from being tried.
        const HomeImage home =
            row.calculatorDisplay ? freshWithCalculator(row.calculatorDisplay) : afterScript("", after);
        expectSame(home, afterScript(row.keys, row.lines), row.screen);
    }
}

}  // namespace
}  // namespace mabu
