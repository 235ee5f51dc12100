/*
 * Checks a character screen of 80 columns, held as cells with a byte, a kind and a colour. Each
 * test starts from a fresh TextLayer, places the cursor with locate, prints Shift-JIS bytes and
 * reads back cells, rows or the cursor. Rows and columns count from 1, while positions in the
 * strings from rowText count from 0.
 */
#include "platform/text_layer.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(PlatformTextLayer, PrintAdvancesAndWrapsWithoutSplittingKanji) {
    TextLayer t;
    t.locate(3, 79);
    t.print("\x89\xc6");  // 家 cannot start in column 80... but 79 fits
    EXPECT_EQ(t.cursorColumn(), 81);
    EXPECT_EQ(t.cell(3, 79).kind, CellKind::Lead);
    t.locate(4, 80);
    // Two bytes do not fit at column 80, so that cell stays blank and the pair goes to columns 1-2
    // of row 5.
    t.print("\x89\xc6");
    EXPECT_EQ(t.cell(4, 80).byte, ' ');
    EXPECT_EQ(t.cell(5, 1).kind, CellKind::Lead);
    EXPECT_EQ(t.cursorRow(), 5);
    EXPECT_EQ(t.cursorColumn(), 3);
}

TEST(PlatformTextLayer, LineEndAfterColumn80IsASingleLineEnd) {
    TextLayer t;
    t.locate(2, 1);
    t.print(std::string(80, 'x'));
    // Eighty bytes leave the cursor at column 81 with the wrap still pending, so this goes to row
    // 3, not row 4.
    t.newLine();
    EXPECT_EQ(t.cursorRow(), 3);
    EXPECT_EQ(t.cursorColumn(), 1);
}

TEST(PlatformTextLayer, ViewportScrollsOnlyItsRows) {
    TextLayer t;
    t.locate(20, 1);
    t.print("message");
    t.setViewport(1, 19);
    t.locate(1, 1);
    t.print("first");
    t.locate(19, 1);
    t.print("last");
    t.newLine();
    EXPECT_EQ(t.rowText(1).substr(0, 5), "     ");
    EXPECT_EQ(t.rowText(18).substr(0, 4), "last");
    EXPECT_EQ(t.rowText(19), std::string(80, ' '));
    EXPECT_EQ(t.rowText(20).substr(0, 7), "message");
    t.clearViewport();
    EXPECT_EQ(t.rowText(18), std::string(80, ' '));
    EXPECT_EQ(t.rowText(20).substr(0, 7), "message");
    EXPECT_EQ(t.cursorRow(), 1);
}

TEST(PlatformTextLayer, OverwritingHalfAKanjiLeavesASpace) {
    TextLayer t;
    t.locate(1, 1);
    t.print("\x89\xc6\x89\xc6");  // 家家
    // Column 2 holds the first pair's trail byte, so its lead in column 1 has to go too.
    t.locate(1, 2);
    t.print("a");
    EXPECT_EQ(t.rowText(1).substr(0, 4), " a\x89\xc6");
    t.locate(1, 3);
    t.print("b");
    EXPECT_EQ(t.rowText(1).substr(0, 4), " ab ");
}

TEST(PlatformTextLayer, RowsAndColours) {
    TextLayer t;
    t.setColour(23);
    t.locate(1, 1);
    t.print("z");
    EXPECT_EQ(t.cell(1, 1).colour, 23);
    t.setRows(25);
    EXPECT_EQ(t.rows(), 25);
    EXPECT_EQ(t.viewportBottom(), 25);
    EXPECT_EQ(t.cell(1, 1).byte, ' ') << "a mode change clears";
}

}  // namespace
}  // namespace mabu
