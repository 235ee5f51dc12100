#include "home/item_panel.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

TEST(HomeItemPanel, LabelsAndDividers) {
    test::TestMachine m;
    m.machine.text().setRows(20);
    ItemTable items;
    for (int i = 1; i <= kItemCount; ++i) items.rows[static_cast<std::size_t>(i)] = {sjis("科目"), 1};
    items.rows[12].active = 0;
    drawItemPanelFrame(m.toolkit);
    drawItemPanelLabels(m.toolkit, items);
    const auto& t = m.display.text;
    EXPECT_EQ(t.rowText(7).substr(2, 8), sjis(" 5  科目"));
    EXPECT_EQ(t.rowText(15).substr(2, 8), sjis("12  科目"));
    EXPECT_EQ(t.cell(15, 3).colour, 3);
    EXPECT_EQ(t.cell(7, 3).colour, 7);
    EXPECT_EQ(t.rowText(3).substr(30, 8), sjis("16  科目"));
    EXPECT_EQ(t.rowText(16).substr(30, 8), sjis("28  科目"));
    EXPECT_EQ(t.rowText(9).substr(2, 15), sjis("□ ［食費小計］"));
    EXPECT_EQ(t.cell(9, 3).colour, 3);
    EXPECT_EQ(t.rowText(10).substr(30, 15), sjis("□ ［支出合計］"));
    EXPECT_EQ(t.rowText(17).substr(30, 15), sjis("□ ［収入合計］"));
    struct Pixel {
        int x, y, colour;
    };
    for (const Pixel p : {Pixel{224, 100, 9}, {225, 38, 10}, {226, 100, 11}, {100, 159, 9}, {100, 160, 11},
                          {300, 339, 9}, {300, 340, 11}, {300, 200, 11}})
        EXPECT_EQ(m.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(HomeItemPanel, LongNamesStayInTheirThirteenColumns) {
    test::TestMachine m;
    m.machine.text().setRows(20);
    ItemTable items;
    items.rows[1] = {std::string(1200, 'N'), 1};
    // Six full-width characters and a seventh split by the cut.
    items.rows[16] = {sjis("あいうえおかき"), 1};
    items.rows[2] = {sjis("副食"), 1};
    drawItemPanelFrame(m.toolkit);
    drawItemPanelLabels(m.toolkit, items);
    const auto& t = m.display.text;
    EXPECT_EQ(t.rowText(3).substr(2, 18), " 1  " + std::string(13, 'N') + " ");
    // Six characters fill 12 of the 13 columns, and a space stands in for the half character left
    // over.
    EXPECT_EQ(t.rowText(3).substr(30, 18), sjis("16  あいうえおか ") + " ");
    EXPECT_EQ(t.rowText(4).substr(0, 12), sjis("   2  副食  "));
    EXPECT_EQ(t.rowText(4).find('N'), std::string::npos) << "nothing ran on to the next row";
}

}  // namespace
}  // namespace mabu
