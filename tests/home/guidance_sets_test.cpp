#include "home/guidance_sets.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

TEST(HomeGuidanceSets, ExplanationOnTheMessageLineThenTheLinesInColourSeven) {
    test::TestMachine m;
    m.machine.text().setRows(20);
    showBudgetItemChoiceGuidance(m.toolkit);
    const auto& t = m.display.text;
    // substr counts bytes from 0 while cell counts columns from 1, so offset 9 is column 10.
    EXPECT_EQ(t.rowText(20).substr(9, 60), sjis("[INS][DEL]キーで、月度の変更を行い過去の予算を参照出来ます。"));
    EXPECT_EQ(t.cell(20, 10).colour, 6);
    EXPECT_EQ(t.rowText(18).substr(58, 20), sjis("押す。[ESC]で戻る。 "));
    EXPECT_EQ(t.cell(16, 59).colour, 7);
    EXPECT_EQ(t.colour(), 7);

    // Drawn over the first set, so row 16 must be blank despite what was shown before.
    showPagingGuidance(m.toolkit);
    EXPECT_EQ(t.rowText(16).substr(58, 20), std::string(20, ' '));
    EXPECT_EQ(t.rowText(17).substr(58, 20), sjis("[CR]キーで次を表示。"));
}

}  // namespace
}  // namespace mabu
