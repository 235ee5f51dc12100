/*
 * Feeds scripted keys to the toolkit and checks lastKey, the answer and the cells of the text
 * screen. The script goes in with the machine's constructor and is used up in order as the calls
 * ask for keys, so what one call leaves is there for the next. Screen rows and columns count from
 * 1, while offsets into a row's string count from 0.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/keys.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

// preset is what the answer holds before the call; it must survive when Return is the first key.
struct AnswerCase {
    const char* script;
    const char* preset;
    const char* answer;
};

TEST(ScreenReadAnswerKey, LastKeyBeforeReturnWins) {
    const AnswerCase cases[] = {
        {"key return\n", "N", "N"},
        {"type y\nkey return\n", "N", "y"},
        {"type y\ntype n\ntype Y\nkey return\n", "N", "Y"},
        {"type x\nkey return\n", "Y", "x"},
        {"key esc\nkey return\n", "Y", "\x1b"},
    };
    for (const auto& c : cases) {
        test::TestMachine m(c.script);
        m.display.text.locate(18, 66);
        std::string answer = c.preset;
        m.toolkit.readAnswerKey(answer);
        EXPECT_EQ(answer, c.answer) << c.script;
        EXPECT_FALSE(m.display.text.cursorVisible());
        EXPECT_EQ(m.display.text.cursorRow(), 18);
        EXPECT_EQ(m.display.text.cursorColumn(), 66);
    }
}

TEST(ScreenReadAnswerKey, ShowsEachKeyInPlace) {
    const test::TempFolder folder;
    const std::string dump = (folder.path() / "answer_screen.txt").string();
    test::TestMachine m("type n\nscreen " + dump + "\ntype y\nkey return\n");
    m.display.text.locate(18, 66);
    std::string answer = "N";
    m.toolkit.readAnswerKey(answer);
    std::ifstream in(dump);
    std::string row;
    // Leaves the 18th line of the dump in row; column 66 is then offset 65.
    for (int r = 0; r < 18; ++r) std::getline(in, row);
    EXPECT_EQ(row.substr(65, 2), "n ") << "the typed key stood in the answer cell";
    EXPECT_EQ(m.display.text.cell(18, 66).byte, 'y');
    EXPECT_EQ(m.display.text.cell(18, 67).byte, ' ');
}

TEST(ScreenKeys, WaitKeyAndDrain) {
    test::TestMachine m("key up\nkey down 2\n");
    // Takes the up key alone, which leaves two downs queued for the drain.
    m.toolkit.waitKey();
    EXPECT_EQ(m.toolkit.lastKey, keys::kUp);
    m.toolkit.drainKeys();
    EXPECT_EQ(m.toolkit.lastKey, "");
    EXPECT_EQ(m.machine.pollKey(), "") << "both downs were drained";
}

TEST(ScreenGuidance, LinesAtRows16To18AndClearing) {
    test::TestMachine m;
    m.toolkit.guidanceLines = {"abc", "def", "ghi"};
    m.toolkit.showGuidance();
    // Offset 58 is column 59, where the guidance starts; the second line stands on row 17.
    EXPECT_EQ(m.display.text.rowText(17).substr(58, 3), "def");
    EXPECT_EQ(m.display.text.cell(16, 59).colour, 7);
    m.toolkit.clearGuidance();
    EXPECT_EQ(m.toolkit.guidanceLines[2], std::string(20, ' '));
    EXPECT_EQ(m.display.text.rowText(18).substr(58, 20), std::string(20, ' '));
    m.display.text.locate(20, 1);
    m.display.text.print("message");
    m.toolkit.clearMessageLine();
    EXPECT_EQ(m.display.text.rowText(20), std::string(80, ' '));
    EXPECT_EQ(m.display.text.cursorColumn(), 80);
}

}  // namespace
}  // namespace mabu
