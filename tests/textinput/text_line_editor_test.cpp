/*
 * Runs editTextLine on a test machine and compares the returned text, the ending key and the
 * screen cells with what the keys should give. The field starts at the text cursor, so a test
 * places the cursor with locate before the call. Where the outcome alone matters, a key script
 * goes in at the start and the checks follow the return. Where the screen matters between keys,
 * StepMachine runs one lambda at each wait for input: it checks what the keys so far have drawn,
 * then queues the next ones.
 */
#include "textinput/text_line_editor.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/fatal_error.h"
#include "platform/keys.h"
#include "support/test_machine.h"
#include "textinput/step_input.h"

namespace mabu {
namespace {

// A 40-cell field from column 39 ends in column 78, inside the limit of 79 that the refusal test
// below checks.
constexpr int kRow = 7;
constexpr int kColumn = 39;

// The field's cells as Shift-JIS bytes.
std::string fieldBytes(const TextLayer& layer, int row, int column, int width) {
    // Columns count from 1 and string positions from 0. The row holds one byte per cell, so a
    // double-byte character fills two and the width counts cells, not characters.
    return layer.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(width));
}

// The width applies after conversion: 家計 becomes four bytes, so a width of 10 adds six spaces.
// Comparing the blanks too catches old characters left behind the text.
std::string padded(std::string_view utf8, int width) {
    std::string s = sjis(utf8);
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

struct EditCase {
    const char* name;
    const char* text;  // UTF-8
    int width;
    const char* script;
    const char* result;               // UTF-8
    // Differs from the result where trailing blanks are dropped from the returned text but stay on
    // screen: the note of four wide spaces comes back empty while its eight cells are untouched.
    const char* field = nullptr;      // UTF-8 as left on screen; the result if null
};

TEST(TextInputLineEditor, EditsAsTheKeysSay) {
    // A character is kept whole or not at all. Typing x before abc家 in five cells would need six,
    // so 家 goes entirely and the last cell turns blank: xabc. On a full field End stands on the
    // last cell, not behind it, so z pushes e out of abcde and gives abcdz.
    const EditCase cases[] = {
        {"return at once on an empty text", "", 10, "", ""},
        {"default note untouched", "　　　　", 40, "", "", "　　　　"},
        {"end on the default note: first cell", "　　　　", 40, "key end\ntype x", "x", "x　　　　"},
        {"end on an empty note", "", 10, "key end\ntype a", "a"},
        {"end after the last visible character", "ab c  ", 10, "key end\ntype x", "ab cx"},
        {"end on a full field: last cell", "abcde", 5, "key end\ntype z", "abcdz"},
        {"delete on the last cell", "abcde", 5, "key end\nkey del", "abcd"},
        {"delete a double-byte character", "a家b", 6, "key right\nkey del", "ab"},
        {"right stays on the last cell (insert pushes out)", "abcde", 5, "key right 9\ntype z", "abcdz"},
        {"right stays on the last cell (overwrite)", "abcde", 5, "key ins\nkey right 9\ntype z", "abcdz"},
        {"right stops on a double-byte last character", "abc家", 5, "key right 9\ntype z", "abcz"},
        {"double-byte on the last cell (insert)", "abcd", 5, "key end\ntype 家", "abcd"},
        {"double-byte on the last cell (overwrite)", "abcde", 5, "key ins\nkey end\ntype 家", "abcd"},
        {"back space on the first cell deletes", "abc", 5, "key bs\ntype x", "xbc"},
        {"back space after a double-byte character", "a家b", 6, "key right 2\nkey bs\ntype x", "axb"},
        {"back space twice over double-byte characters", "家計", 6, "key end\nkey bs 2\ntype x", "x"},
        {"insert into a full field", "abcde", 5, "type x", "xabcd"},
        {"insert halves a double-byte character at the end", "abc家", 5, "type x", "xabc"},
        {"text longer than the field", "abcdefg", 5, "", "abcde"},
        {"double-byte character split by the cut", "abcd家", 5, "", "abcd"},
        {"double-byte text split by the cut", "家計簿", 5, "", "家計"},
        {"trailing spaces of both widths dropped", " 　食費 メモ　 　 ", 24, "", " 　食費 メモ",
         " 　食費 メモ　 　"},
        {"overwrite double over single pushes right", "abcde", 5, "key ins\ntype 家", "家bcd"},
        {"overwrite single over double pulls left", "家bcd", 5, "key ins\ntype x", "xbcd"},
        {"overwrite the last double-byte character", "abc家", 5, "key ins\nkey right 3\ntype xy",
         "abcxy"},
        {"left over whole characters", "a家b", 6, "key end\nkey left 2\ntype x", "ax家b"},
        {"left on the first cell", "ab", 5, "key left\ntype x", "xab"},
        {"right over a double-byte character", "家a", 5, "key right\ntype x", "家xa"},
        {"home", "abc", 5, "key end\nkey home\ntype x", "xabc"},
        {"insert toggles back", "abc", 5, "key ins\nkey ins\ntype x", "xabc"},
        {"control characters ignored", "ab", 5, "type \t\ntype x", "xab"},
        {"half-width kana are single-byte", "", 3, "type ｶﾅ\ntype x", "ｶﾅx"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The added return ends every case, including those with an empty script.
        test::TestMachine m(std::string(c.script) + "\nkey return\n");
        m.display.text.locate(kRow, kColumn);
        const EditResult r = editTextLine(m.toolkit, sjis(c.text), c.width);
        EXPECT_EQ(r.editedText, sjis(c.result));
        EXPECT_EQ(r.exitKey, keys::kReturn);
        EXPECT_EQ(fieldBytes(m.display.text, kRow, kColumn, c.width),
                  padded(c.field ? c.field : c.result, c.width));
    }
}

TEST(TextInputLineEditor, EndsOnReturnEscapeUpDownAndPageKeys) {
    for (const char* name : {"return", "esc", "up", "down", "pgup", "pgdn"}) {
        SCOPED_TRACE(name);
        // The key is sent twice: the first press ends the edit, the second must still be in the
        // queue afterwards, which shows that the editor does not read ahead.
        test::TestMachine m(std::string("type x\nkey ") + name + " 2\n");
        m.display.text.locate(kRow, kColumn);
        const EditResult r = editTextLine(m.toolkit, "ab", 10);
        EXPECT_EQ(r.editedText, "xab") << "the edited text comes back on every ending key";
        EXPECT_EQ(r.exitKey, keys::fromName(name));
        EXPECT_EQ(m.machine.pollKey(), keys::fromName(name)) << "the next key stays queued";
    }
}

TEST(TextInputLineEditor, FinishedFieldInColourSevenWithTheCursorHidden) {
    test::TestMachine m("type x\nkey return\n");
    TextLayer& layer = m.display.text;
    // The frame starts one column to the left, so its brackets land in columns 38 and 79, directly
    // beside the field. They keep their bytes, and the right one its colour 5, only if drawing
    // stays within the 40 cells.
    layer.locate(kRow, kColumn - 1);
    layer.setColour(5);
    layer.print("[" + std::string(40, '.') + "]");
    layer.locate(kRow, kColumn);
    editTextLine(m.toolkit, sjis("家計"), 40);
    EXPECT_EQ(fieldBytes(layer, kRow, kColumn, 40), padded("x家計", 40));
    // The blanks behind the text must be recoloured as well, not just the five cells of x家計.
    for (int c = kColumn; c < kColumn + 40; ++c) EXPECT_EQ(layer.cell(kRow, c).colour, 7) << c;
    EXPECT_EQ(layer.cell(kRow, kColumn - 1).byte, '[');
    EXPECT_EQ(layer.cell(kRow, kColumn + 40).byte, ']');
    EXPECT_EQ(layer.cell(kRow, kColumn + 40).colour, 5);
    EXPECT_EQ(layer.colour(), 7);
    EXPECT_FALSE(layer.cursorVisible());
}

TEST(TextInputLineEditor, CursorShapeAndColourWhileEditing) {
    // The steps are built before the machine exists, so they capture this pointer by reference. It
    // is set once the machine is there and before editTextLine, whose waits run the steps.
    TextLayer* layer = nullptr;
    auto expectCursor = [&](int column, CursorShape shape) {
        EXPECT_TRUE(layer->cursorVisible());
        EXPECT_EQ(layer->cursorRow(), 3);
        EXPECT_EQ(layer->cursorColumn(), column);
        EXPECT_EQ(layer->cursorShape(), shape);
        EXPECT_EQ(layer->colour(), 3);
    };
    test::StepMachine m({
        [&](test::StepInput& in) {
            expectCursor(9, CursorShape::Bar);
            // All 70 cells take the editing colour at the start, though the text fills just two of
            // them.
            for (int c = 9; c < 9 + 70; ++c) EXPECT_EQ(layer->cell(3, c).colour, 3) << c;
            in.push(keys::kInsert);
        },
        [&](test::StepInput& in) {
            expectCursor(9, CursorShape::Block);
            in.push(keys::kRight);
        },
        [&](test::StepInput& in) {
            // One press of right crosses both cells of 家, from column 9 to 11.
            expectCursor(11, CursorShape::Block);
            in.push(keys::kReturn);
        },
    });
    layer = &m.display.text;
    layer->locate(3, 9);
    // Three waits give two spots below, since Insert changes the cursor's shape but not its place.
    EXPECT_EQ(editTextLine(m.toolkit, sjis("家"), 70).editedText, sjis("家"));
    // The candidate window follows the cursor along the field.
    EXPECT_EQ(m.input.spots, (std::vector<std::pair<int, int>>{{3, 9}, {3, 11}}));
}

// Only keys that change the text redraw, from the leftmost changed cell on.
TEST(TextInputLineEditor, RedrawsOnlyFromTheChangedCell) {
    TextLayer* layer = nullptr;
    // Something else's marks over the field show which cells were redrawn.
    auto mark = [&] {
        // The colour is put back so that the marks do not tint what the editor draws next. The
        // cursor is not: it stays behind the marks, so the edits that follow also show that the
        // field keeps its own position.
        const int colour = layer->colour();
        layer->locate(2, 20);
        layer->setColour(5);
        layer->print("##########");
        layer->setColour(colour);
    };
    test::StepMachine m({
        [&](test::StepInput& in) {
            mark();
            // All eight keys are read before the next step runs. They leave the state as it was:
            // the two Inserts cancel out, Home undoes the moves, left has nowhere to go and the
            // tab is ignored.
            for (const std::string& k : {keys::kRight, keys::kRight, keys::kInsert, keys::kInsert,
                                         keys::kEnd, keys::kHome, keys::kLeft, std::string("\t")})
                in.push(k);
        },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldBytes(*layer, 2, 20, 10), "##########") << "nothing was redrawn";
            for (const std::string& k : {keys::kRight, keys::kRight}) in.push(k);
            in.push("x");
        },
        [&](test::StepInput& in) {
            // x goes in at the third cell, so the first two marks survive and everything from x on
            // is drawn anew, trailing blanks included.
            EXPECT_EQ(fieldBytes(*layer, 2, 20, 10), "##xcdef   ");
            EXPECT_EQ(layer->cell(2, 21).colour, 5);
            EXPECT_EQ(layer->cell(2, 22).colour, 3);
            // Marking again wipes out the last redraw, so the next check sees just what the
            // backspace draws. It must also blank the cell that f leaves when the text moves left.
            mark();
            in.push(keys::kBackspace);
        },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldBytes(*layer, 2, 20, 10), "##cdef    ");
            in.push(keys::kReturn);
        },
    });
    layer = &m.display.text;
    layer->locate(2, 20);
    EXPECT_EQ(editTextLine(m.toolkit, "abcdef", 10).editedText, "abcdef");
}

TEST(TextInputLineEditor, RefusesAFieldPastColumnSeventyNineBeforeDrawing) {
    struct FitCase {
        int column;
        int width;
        bool fits;
    };
    // A field fits if its width is at least 1 and column + width - 1 is at most 79: 40 + 40 - 1 =
    // 79 passes, 41 + 40 - 1 = 80 does not. Even a single cell in column 80 is refused.
    const FitCase cases[] = {
        {39, 40, true}, {9, 70, true}, {40, 40, true}, {41, 40, false},
        {11, 70, false}, {80, 1, false}, {1, 0, false}, {1, -3, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " + " << c.width);
        test::TestMachine m("key return\n");
        TextLayer& layer = m.display.text;
        layer.locate(4, c.column);
        layer.print("*");
        // Printing the star moved the cursor on, so it goes back to the column under test.
        layer.locate(4, c.column);
        if (c.fits) {
            EXPECT_EQ(editTextLine(m.toolkit, "", c.width).exitKey, keys::kReturn);
            continue;
        }
        try {
            editTextLine(m.toolkit, "abc", c.width);
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code(), ErrorCode::IllegalFunctionCall);
        }
        EXPECT_EQ(layer.cell(4, c.column).byte, '*') << "nothing drawn";
        EXPECT_EQ(layer.colour(), 7);
        EXPECT_FALSE(layer.cursorVisible());
        // The script's single return is still there to be read, so the refusal came before any
        // input.
        EXPECT_EQ(m.machine.nextKey(false), keys::kReturn) << "no key read";
    }
}

TEST(TextInputLineEditor, RefusesAfterPrintingIntoTheLastColumn) {
    // The return is there so that a wrongly accepted field would end instead of waiting for a key.
    test::TestMachine m("key return\n");
    m.display.text.locate(5, 80);
    m.display.text.print("x");  // the cursor now stands past column 80
    EXPECT_THROW(editTextLine(m.toolkit, "", 1), FatalError);
}

TEST(TextInputLineEditor, LeavesTheHotKeyAndTheTimerPending) {
    // The wait and the hot key fall between a and b, while the field is being edited. Both events
    // must be held back, neither lost nor served early, until serveEvents runs each handler once.
    test::TestMachine m("type a\nwait 12\nkey calc\ntype b\nkey return\n");
    int ticks = 0;
    int hotKeys = 0;
    m.machine.onTimer([&] { ++ticks; });
    m.machine.onHotKey([&] { ++hotKeys; });
    m.machine.setTimer(TrapState::On);
    m.machine.setHotKey(TrapState::On);
    m.display.text.locate(kRow, kColumn);
    const EditResult r = editTextLine(m.toolkit, "", 40);
    EXPECT_EQ(r.editedText, "ab") << "the hot key is not a key for the field";
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(hotKeys, 0);
    m.machine.serveEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hotKeys, 1);
}

TEST(TextInputLineEditor, LeavesTheCallersTextAlone) {
    test::TestMachine m("type x\nkey return\n");
    const std::string text = "abc";
    m.display.text.locate(kRow, kColumn);
    editTextLine(m.toolkit, text, 5);
    EXPECT_EQ(text, "abc");
    // The ending key comes back in the result alone; the toolkit's own record of the last key
    // stays empty.
    EXPECT_TRUE(m.toolkit.lastKey.empty());
}

}  // namespace
}  // namespace mabu
