#include "textinput/input_method.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "textinput/step_input.h"

namespace mabu {
namespace {

TEST(InputMethodSwitch, OnAndOffInAnyLetterCaseOtherRequestsNothing) {
    struct SwitchCase {
        const char* request;
        const char* events;
    };
    const SwitchCase cases[] = {
        {"on", "ime on\n"},   {"ON", "ime on\n"},   {"oN", "ime on\n"},
        {"off", "ime off\n"}, {"OFF", "ime off\n"}, {"Off", "ime off\n"},
        {"", ""},             {"onn", ""},          {" on", ""},
        {"of", ""},           {"1", ""},
    };
    for (const SwitchCase& c : cases) {
        test::TestMachine m;
        setInputMethod(m.machine, c.request);
        EXPECT_EQ(m.events.str(), c.events) << '"' << c.request << '"';
    }
}

TEST(InputMethodSwitch, OnPlacesTheCandidateWindowAtTheField) {
    test::StepMachine m({});
    m.display.text.locate(12, 39);
    setInputMethod(m.machine, "on");
    EXPECT_EQ(m.input.spots, (std::vector<std::pair<int, int>>{{12, 39}}));
    setInputMethod(m.machine, "off");
    EXPECT_EQ(m.input.switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(m.input.spots.size(), 1u) << "off leaves the spot alone";
}

TEST(InputMethodDevices, OnlyTheSystemsOwnDevicesExist) {
    for (const char* name : {"ATOKF%%%", "MS$KANJI", "atokf%%%", "ms$kanji", "", "/dev/null",
                             "/etc/passwd", ".", "..", "CON/../NUL", "NUL:", "komoku.dat"})
        EXPECT_FALSE(deviceExists(name)) << name;
    for (const char* name : {"CON", "nul", "Nul"}) EXPECT_TRUE(deviceExists(name)) << name;
}

}  // namespace
}  // namespace mabu
