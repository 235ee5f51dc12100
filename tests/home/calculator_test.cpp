#include "home/calculator.h"

#include <gtest/gtest.h>

#include <string_view>

#include "home/side_panels.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "support/household.h"

namespace mabu {
namespace {

// One character a key: '<' backspace, 'C' home, 'R' return; the rest as typed.
std::string keyOf(char c) {
    switch (c) {
    case '<': return keys::kBackspace;
    case 'C': return keys::kHome;
    case 'R': return keys::kReturn;
    default: return std::string(1, c);
    }
}

Calculator afterKeys(std::string_view keys) {
    Calculator calculator;
    for (char c : keys) EXPECT_EQ(calculator.press(keyOf(c)), CalculatorKey::Taken) << keys << " at " << c;
    return calculator;
}

std::string shown(const std::string& text) { return std::string(12 - text.size(), ' ') + text; }

TEST(HomeCalculator, KeysWorkedOutLeftToRight) {
    struct Case {
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {"", "0"},
        {"2+3*4=", "20"},                  // no precedence
        {"5+*2=", "10"},                   // the second operator replaces the first
        {"2R", "2"},                       // return is "="
        {"7/2*2==", "7"},
        {"-5+3=", "-2"},                   // "-" first starts a negative number
        {"3-3=-", "-"},                    // and again after a result of 0
        {"3-3=-2*3=", "-6"},
        {"3-2-", "1"},                     // otherwise it subtracts
        {"007", "7"},
        {"123456789", "12345678"},         // the ninth digit is ignored
        {"-123456789", "-1234567"},        // the minus counts
        {"12345678.", "12345678."},        // a point at the limit is taken
        {"1.2.3", "1.23"},                 // a second point is ignored
        {".5+1=", "1.5"},
        {"12<", "1"},
        {"5+3<2=", "2"},                   // BS on the only digit clears all
        {"5+3C2=", "2"},                   // home clears all
        {"1.5<<.5=", "1.5"},               // a point taken back can be typed again
        {"5*0=", "0"},                     // a typed 0 is an operand
        {"5-0=", "5"},
        {"1/3=", ".3333333"},
        {"12345678*10=", "1.234568E+08"},  // exponent form fills the display
        {"-1234567*10=", "-1.23457E+07"},  // negative: one digit fewer, never a cut text
        {"-1/30000000=", "-3.33333E-08"},
        {"-9999999*10=", "-1E+08"},        // rounded to six digits
        {"5/0=", "E"},
        {"5/0=3", "0"},                    // the key after the error clears all
        {"5/0=34+1=", "5"},
        {"0/0=", "E"},
        {"99999999*99999999*99999999*99999999*99999999=", "E"},
        {"99999999*99999999*99999999*99999999*99999999*", "E"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterKeys(c.keys).display(), shown(c.display)) << c.keys;
}

TEST(HomeCalculator, ShownOperatorAndKeysRefused) {
    EXPECT_EQ(Calculator().shownOperator(), ' ');
    EXPECT_EQ(afterKeys("5+*").shownOperator(), '*');
    EXPECT_EQ(afterKeys("5+3R").shownOperator(), '=');
    EXPECT_EQ(afterKeys("5+C").shownOperator(), ' ');

    Calculator calculator = afterKeys("42");
    for (const std::string& key : {keys::kEscape, keys::kUp, keys::kDelete, std::string("a"), sjis("５")})
        EXPECT_EQ(calculator.press(key), CalculatorKey::Refused);
    EXPECT_EQ(calculator.display(), shown("42")) << "refused keys change nothing";
    EXPECT_EQ(calculator.press(keys::kEnd), CalculatorKey::Close);
    EXPECT_EQ(afterKeys("5/0=").press(keys::kEnd), CalculatorKey::Close) << "closes even on an error";
}

// The panels below the closed calculator: clock and balance.
std::vector<int> lowerColumn(const test::Household& h) {
    std::vector<int> pixels;
    for (int y = 223; y <= 292; ++y)
        for (int x = 452; x <= 639; ++x) pixels.push_back(h.machine.pixel(x, y));
    return pixels;
}

int countColour(const test::Household& h, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += h.machine.pixel(x, y) == colour;
    return n;
}

TEST(HomeCalculatorPanel, OpenOverTheColumnWithBothEventsOff) {
    test::Household fresh("");
    EXPECT_FALSE(fresh.run());
    test::Household h("key calc\ntype 5\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::Off);
    EXPECT_EQ(h.machine.machine.timer(), TrapState::Off);
    EXPECT_EQ(h.beeps(), 2) << "start-up and the opening";
    EXPECT_EQ(h.state->home.calculatorDisplay, std::string(11, ' ') + "5");
    EXPECT_EQ(h.machine.pixel(500, 292), 9) << "the opened panel's bottom edge";
    EXPECT_NE(lowerColumn(h), lowerColumn(fresh)) << "clock and balance covered";
    EXPECT_GT(countColour(h, 465, 199, 504, 214, 5), 0) << "caption in colour 5";
    EXPECT_GT(countColour(h, 489, 272, 600, 287, 8), 0) << "the key pad's last line";
    EXPECT_GT(countColour(h, 618, 199, 629, 214, 7), 0) << "the display's 5 in colour 7";
}

TEST(HomeCalculatorPanel, TheHotKeyOpensItAtOnce) {
    // A script ending with the hot key: nothing comes after it to wake a wait.
    test::Household h("key calc\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::Off) << "open";
    EXPECT_EQ(h.machine.pixel(500, 292), 9) << "the opened panel's bottom edge";
    EXPECT_EQ(h.machine.backend.monotonic(), Milliseconds{0}) << "no time waited for a tick";
}

TEST(HomeCalculatorPanel, ANegativeExponentResultKeepsItsSign) {
    test::Household h("key calc\ntype -1234567*10=\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.calculatorDisplay, "-1.23457E+07");
}

TEST(HomeCalculatorPanel, ClosingGivesThePanelsBackAndKeepsTheDisplay) {
    test::Household fresh("");
    EXPECT_FALSE(fresh.run());
    test::Household h("key calc\ntype 12+3=\nkey end\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.calculatorDisplay, shown("15"));
    EXPECT_EQ(lowerColumn(h), lowerColumn(fresh));
    EXPECT_EQ(countColour(h, 530, 199, 629, 214, 7), 0) << "closed, the display is drawn in colour 8";
    EXPECT_GT(countColour(h, 610, 199, 629, 214, 8), 0);
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::On);
    EXPECT_EQ(h.machine.machine.timer(), TrapState::On);
    EXPECT_EQ(h.beeps(), 3) << "start-up, opening and closing";
}

TEST(HomeCalculatorPanel, HotKeyClosesItAndEachOpeningStartsFromZero) {
    // Escape beeps and keeps it open; the hot key closes it like End.
    test::Household h("key calc\ntype 8\nkey esc\ntype 1\nkey calc\nkey calc\ntype 3\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.beeps(), 5) << "start-up, opening, escape, closing, opening again";
    EXPECT_EQ(h.state->home.calculatorDisplay, shown("3")) << "a new entry, not 813";
    EXPECT_EQ(h.machine.machine.hotKey(), TrapState::Off) << "open again";

    test::Household closed("key calc\ntype 8\nkey esc\ntype 1\nkey calc\n");
    EXPECT_FALSE(closed.run());
    EXPECT_EQ(closed.state->home.calculatorDisplay, shown("81"));
}

TEST(HomeCalculatorPanel, TheClockStandsStillWhileOpen) {
    test::Household h("key calc\nwait 120\ntype 1\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.lastMinute, "05") << "no tick served while open";
    test::Household after("key calc\nwait 120\nkey end\n");
    EXPECT_FALSE(after.run());
    EXPECT_EQ(after.state->home.lastMinute, "07") << "the clock redrawn on closing";
}

// Stands in for a screen's own panel in the balance panel's place; its
// colour tells whether both events were still off when it was drawn.
void coverPanel(ProgramState& state) {
    const Machine& machine = state.machine();
    const bool eventsOff = machine.timer() == TrapState::Off && machine.hotKey() == TrapState::Off;
    state.machine().graphics().fillBox(452, 261, 639, 292, eventsOff ? 4 : 2);
}

TEST(HomeCalculatorPanel, ACoveringPanelComesBackInsteadOfTheBalance) {
    test::Household h("key calc\ntype 7\nkey end\n");
    h.state->balancePanelCover = coverPanel;
    EXPECT_FALSE(h.run());
    EXPECT_EQ(countColour(h, 452, 261, 639, 292, 4), 188 * 32) << "redrawn after closing, events still off";
    EXPECT_EQ(h.machine.machine.timer(), TrapState::On);
}

TEST(HomeCalculatorPanel, OpenedDuringLedgerEntrysItemChoice) {
    test::Household fresh("");
    EXPECT_FALSE(fresh.run());
    // Inside the calculator return, escape and down belong to it; after it the
    // selector moves from item 1 to item 2, and the line is booked there.
    test::Household h(
        "key return\nkey return\nkey calc\ntype 9\nkey return\nkey esc\nkey down\nkey end\n"
        "key down\nkey return\ntype 300\nkey return\nkey return\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->home.calculatorDisplay, shown("9"));
    ASSERT_EQ(h.state->household.ledger.lineCount, 1);
    EXPECT_EQ(h.state->household.ledger.lines[1].item, 2);
    EXPECT_EQ(h.state->household.ledger.lines[1].amount, 300);
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→↑↓]キーで科目")) << "back in the item choice";
}

}  // namespace
}  // namespace mabu
