// Every screen, entered and left, gives the home screen back exactly as a
// fresh start-up draws it: graphics page 0, text and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/household.h"

namespace mabu {
namespace {

struct HomeImage {
    Page page0{};
    std::vector<std::string> rows;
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

HomeImage afterScript(const std::string& script) {
    test::Household h(script);
    EXPECT_FALSE(h.run()) << script;
    return imageOf(h);
}

void expectSame(const HomeImage& fresh, const HomeImage& got, const char* screen) {
    int pixelDiffs = 0;
    for (std::size_t i = 0; i < fresh.page0.size(); ++i) pixelDiffs += fresh.page0[i] != got.page0[i];
    EXPECT_EQ(pixelDiffs, 0) << screen;
    for (std::size_t r = 0; r < fresh.rows.size(); ++r)
        EXPECT_EQ(got.rows[r], fresh.rows[r]) << screen << ": text row " << r + 1;
    EXPECT_EQ(got.colours, fresh.colours) << screen;
}

TEST(AppEnterAndLeave, EveryScreenGivesTheHomeScreenBack) {
    struct Row {
        const char* screen;
        const char* keys;  // in, out, and the main bar's cursor back on item 1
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
    };
    const HomeImage fresh = afterScript("");
    for (const Row& row : rows) expectSame(fresh, afterScript(row.keys), row.screen);
}

}  // namespace
}  // namespace mabu
