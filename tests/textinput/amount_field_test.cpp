/*
 * Runs AmountField, the numeric entry field, on headless machines fed by key scripts, and checks
 * what it leaves on the text screen as well as what it returns. One table covers editing and the
 * two ways out; two further tests cover placement and colour, and timer and hot-key events
 * arriving during entry. Each script has to finish with return or escape, since that is what ends
 * the call.
 */
#include "textinput/amount_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

// The field's cells begin one column right of this and one row below kRow: columns 30 to 35 of row
// 6 for a width of 6.
constexpr int kColumn = 29;
constexpr int kRow = 5;

// One run: the field's width and starting amount, the keys, then the expected cells, amount and
// exit code (0 for return, 1 for escape).
struct FieldCase {
    int width;
    float start;
    const char* script;
    // Exactly width characters, right-aligned and padded with blanks.
    const char* shown;
    float value;
    int exitCode;
};

// Typing appends to the starting amount, and a full field drops its leftmost character: 123456
// then 7 gives 234567, and -12345 then 6 loses its sign to give 123456. A minus counts only while
// the amount is zero. Escape still returns what was typed.
TEST(TextInputAmountFieldKeys, ScriptsGiveTextValueAndExitCode) {
    const FieldCase cases[] = {
        {6, 0, "key return\n", "     0", 0, 0},
        {6, 0, "type 1\nkey return\n", "     1", 1, 0},
        {6, 0, "type 12\nkey return\n", "    12", 12, 0},
        {6, 0, "type 123\nkey return\n", "   123", 123, 0},
        {6, 0, "type 123\nkey bs\nkey return\n", "    12", 12, 0},
        {6, 0, "key bs\nkey return\n", "     0", 0, 0},
        {6, 123456, "key return\n", "123456", 123456, 0},
        {6, 123456, "type 7\nkey return\n", "234567", 234567, 0},
        // The lone minus waits in the field for its digits.
        {6, 0, "type -\nkey return\n", "     -", 0, 0},
        {6, 0, "type -5\nkey return\n", "    -5", -5, 0},
        {6, 0, "type -53\nkey return\n", "   -53", -53, 0},
        {6, 0, "type -53\nkey bs\nkey return\n", "    -5", -5, 0},
        {6, 0, "type -53\nkey bs\nkey bs\nkey return\n", "     0", 0, 0},
        {6, 0, "type -\nkey bs\nkey return\n", "     0", 0, 0},
        {6, 0, "type -\nkey home\nkey return\n", "     0", 0, 0},
        {6, 0, "type -0\nkey return\n", "     0", 0, 0},
        {6, 250, "type -\nkey return\n", "   250", 250, 0},
        {6, -53, "type -\nkey return\n", "   -53", -53, 0},
        {6, -12345, "type 6\nkey return\n", "123456", 123456, 0},
        {6, 987, "key home\nkey return\n", "     0", 0, 0},
        {6, 987, "key home\ntype 4\nkey return\n", "     4", 4, 0},
        {6, 0, "type 250\nkey esc\n", "   250", 250, 1},
        {6, 40, "key esc\n", "    40", 40, 1},
        {2, 0, "type 12\nkey return\n", "12", 12, 0},
        {2, 0, "type 123\nkey return\n", "23", 23, 0},
        {2, 5, "type 1\nkey return\n", "51", 51, 0},
        {2, 12, "key bs\nkey bs\nkey return\n", " 0", 0, 0},
        // Full-width digits, letters and cursor keys do nothing.
        {6, 7, "type ７\ntype a+.\nkey up\nkey left\nkey del\nkey end\nkey return\n", "     7", 7, 0},
    };
    for (const auto& c : cases) {
        test::TestMachine m(c.script);
        m.display.text.setColour(3);
        const auto [value, exitCode] = AmountField(m.toolkit, kColumn, kRow, c.width, c.start);
        // rowText is indexed from 0 while columns count from 1, so position kColumn is column
        // kColumn + 1.
        const std::string row = m.display.text.rowText(kRow + 1);
        EXPECT_EQ(row.substr(kColumn, static_cast<std::size_t>(c.width)), c.shown) << c.script;
        EXPECT_EQ(value, c.value) << c.script;
        // -0.0 compares equal to 0, so the value check above would let it through; only the sign
        // bit tells them apart.
        if (c.value == 0) {
            EXPECT_FALSE(std::signbit(value)) << "no minus zero: " << c.script;
        }
        EXPECT_EQ(static_cast<int>(exitCode), c.exitCode) << c.script;
        EXPECT_FALSE(m.display.text.cursorVisible()) << c.script;
    }
}

TEST(TextInputAmountFieldLayout, StandsOnRowBelowInTheCurrentColour) {
    test::TestMachine m("type 42\nkey return\n");
    m.display.text.setColour(6);
    AmountField(m.toolkit, 59, 16, 2, 0);
    // The whole 80-column row is compared (59 + 2 + 19), so a stray character beside the field
    // fails too.
    EXPECT_EQ(m.display.text.rowText(17), std::string(59, ' ') + "42" + std::string(19, ' '));
    EXPECT_EQ(m.display.text.rowText(16), std::string(80, ' '));
    EXPECT_EQ(m.display.text.cell(17, 60).colour, 6);
    EXPECT_EQ(m.display.text.cell(17, 61).colour, 6);
    EXPECT_EQ(m.display.text.cursorRow(), 17);
    // The last cell of the field, 59 + 2.
    EXPECT_EQ(m.display.text.cursorColumn(), 61);
}

TEST(TextInputAmountFieldEvents, ServedWhileWaitingWithTheCursorOnTheLastCell) {
    test::TestMachine m("type 1\nwait 6\nkey calc\ntype 2\nkey return\n");
    int ticks = 0;
    int hotKeys = 0;
    bool cursorShown = false;
    int cursorRow = 0;
    int cursorColumn = 0;
    m.machine.onTimer([&] {
        ++ticks;
        // Sampled inside the handler because the cursor is hidden again once the field returns.
        cursorShown = m.display.text.cursorVisible();
        cursorRow = m.display.text.cursorRow();
        cursorColumn = m.display.text.cursorColumn();
        // An event that prints in its own colour must not recolour the field.
        m.toolkit.printAt(20, 1, "tick", 7);
    });
    m.machine.onHotKey([&] { ++hotKeys; });
    m.machine.setTimer(TrapState::On);
    m.machine.setHotKey(TrapState::On);
    m.display.text.setColour(2);

    const float value = AmountField(m.toolkit, kColumn, kRow, 6, 0).value;
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(hotKeys, 1);
    EXPECT_TRUE(cursorShown);
    EXPECT_EQ(cursorRow, kRow + 1);
    EXPECT_EQ(cursorColumn, kColumn + 6);
    // The digits on either side of the wait and the hot key still join into one amount.
    EXPECT_EQ(value, 12);
    EXPECT_EQ(m.display.text.rowText(kRow + 1).substr(kColumn, 6), "    12");
    // The 2 in this cell is typed after the wait, so it would show colour 7 had the handler's
    // colour leaked.
    EXPECT_EQ(m.display.text.cell(kRow + 1, kColumn + 6).colour, 2);
    EXPECT_FALSE(m.display.text.cursorVisible());
}

}  // namespace
}  // namespace mabu
