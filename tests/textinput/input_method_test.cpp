/*
 * Checks that switching the input method reaches the backend, that switching it on reports the
 * text cursor's position, and that editing stored text turns it on for the edit and off
 * afterwards.
 */
#include "textinput/input_method.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/test_machine.h"
#include "textinput/step_input.h"

namespace mabu {
namespace {

TEST(TextInputMethodSwitch, OnAndOff) {
    for (const bool on : {true, false}) {
        test::TestMachine m;
        setInputMethod(m.machine, on);
        EXPECT_EQ(m.events.str(), on ? "ime on\n" : "ime off\n") << on;
    }
}

TEST(TextInputMethodSwitch, OnPlacesTheCandidateWindowAtTheField) {
    // With no steps given, any wait for input would throw, so this also shows that switching does
    // not wait for a key.
    test::StepMachine m({});
    m.display.text.locate(12, 39);
    setInputMethod(m.machine, true);
    EXPECT_EQ(m.input.spots, (std::vector<std::pair<int, int>>{{12, 39}}));
    setInputMethod(m.machine, false);
    EXPECT_EQ(m.input.switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(m.input.spots.size(), 1u) << "off leaves the spot alone";
}

TEST(TextInputMethodSwitch, StoredTextIsEditedWithTheInputMethodOnAndPadded) {
    test::TestMachine m("type ab\nkey return\n");
    m.display.text.locate(5, 10);
    const EditResult result = editStoredText(m.toolkit, "", 6);
    // Two typed characters come back filled with spaces to the width of 6.
    EXPECT_EQ(result.editedText, "ab    ");
    EXPECT_EQ(result.exitKey, keys::kReturn);
    EXPECT_EQ(m.events.str(), "ime on\nime off\n");
}

}  // namespace
}  // namespace mabu
