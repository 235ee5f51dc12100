// Without a desktop the window program says so and ends, instead of
// running on a driver that shows nothing.
#include <gtest/gtest.h>

#include "platform/sdl/video_driver.h"
#include "store/store_test_support.h"
#include "support/run_program.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(PlatformSdlVideoDriver, InvisibleDriversOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool refused;
    };
    // An empty request counts as none, so dummy with "" is refused like dummy with nullptr. Naming
    // the invisible driver itself lets it through, while x11, wayland and kmsdrm need no request.
    for (const Case& c : {Case{"offscreen", nullptr, true}, Case{"dummy", nullptr, true}, Case{"dummy", "", true},
                          Case{"dummy", "dummy", false}, Case{"offscreen", "offscreen", false},
                          Case{"x11", nullptr, false}, Case{"wayland", nullptr, false},
                          Case{"kmsdrm", nullptr, false}}) {
        EXPECT_EQ(sdl::invisibleDriverProblem(c.driver, c.requested).has_value(), c.refused)
            << c.driver << " / " << (c.requested ? c.requested : "(unset)");
    }
}

class PlatformSdlProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"komoku.dat", "mabu.cnf"})
            fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, folder.path() / f);
    }
    // A nullopt in env stands for a variable the program must not see, unlike one set to an empty
    // string. When closeOnError is given, the run is closed once that text shows up in its error
    // output, for messages that would otherwise stay in the window.
    test::ProgramRun run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env,
                         std::string closeOnError = {}) {
        test::ProgramCall call;
        call.closeOnError = std::move(closeOnError);
        call.binary = MABU_WINDOW_BIN;
        call.args = std::move(args);
        call.folder = folder.path();
        call.env = std::move(env);
        // Set after the caller's variables, so these win over any HOME or SDL_AUDIODRIVER passed
        // in. The home folder is only named here, not made, so a test can tell from its existence
        // whether the program wrote there.
        call.env["HOME"] = (folder.path() / "home").string();
        call.env["SDL_AUDIODRIVER"] = "dummy";
        call.limit = std::chrono::seconds(15);
        return test::runProgram(call);
    }
    test::TempFolder folder;
};

TEST_F(PlatformSdlProgramRun, NoDisplayEndsWithAMessage) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows desktop always has a display: no DISPLAY or WAYLAND_DISPLAY there";
#endif
    // Any one of the three would be enough to get past the display check, so all of them have to
    // go; the machine running the test may well have a display.
    const test::ProgramRun r = run({}, {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"SDL_VIDEODRIVER", std::nullopt}});
    // A run cut off at the limit has no exit status worth comparing, so the test stops here.
    ASSERT_FALSE(r.timedOut) << "mabu kept running without a display";
    EXPECT_EQ(r.status, 1);
    // Only our line: SDL and its display libraries were never started.
    EXPECT_EQ(r.err, "mabu: no display: start it from a desktop session\n");
    // No year folder was made for a run that never started.
    for (const auto& e : fs::directory_iterator(folder.path()))
        EXPECT_NE(e.path().filename().string().rfind("MAB", 0), 0u) << e.path();
}

// A start without a window leaves no household folder behind.
TEST_F(PlatformSdlProgramRun, NoWindowMakesNoHouseholdFolder) {
    // Both runs ask for this one folder, and the test itself does not make it, so finding it
    // afterwards would mean a failed start left it behind.
    const fs::path asked = folder.path() / "new-household";
#ifndef _WIN32  // a Windows desktop always has a display
    const test::ProgramRun r = run({"--household", asked.string()}, {{"DISPLAY", std::nullopt},
                                                                     {"WAYLAND_DISPLAY", std::nullopt},
                                                                     {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(asked));
#endif
    // Nor when SDL starts but cannot open a window.
    const test::ProgramRun x = run({"--household", asked.string()}, {{"SDL_VIDEODRIVER", "no-such-driver"}});
    // A named driver gets past the display check, so this failure comes later, when SDL looks for
    // the driver. Only the program's prefix is looked for, not the rest of the message.
    EXPECT_EQ(x.status, 1);
    EXPECT_NE(x.err.find("mabu: "), std::string::npos) << x.err;
    EXPECT_FALSE(fs::exists(asked));
}

// One non-empty value of the three is enough, and an empty one counts as unset. A requested driver
// passes alone, as dummy needs no display.
TEST(PlatformSdlVideoDriver, NoDisplayIsSeenBeforeSdlStarts) {
    EXPECT_TRUE(sdl::missingDisplayProblem(nullptr, nullptr, nullptr));
    EXPECT_TRUE(sdl::missingDisplayProblem("", "", ""));
    EXPECT_FALSE(sdl::missingDisplayProblem(":0", nullptr, nullptr));
    EXPECT_FALSE(sdl::missingDisplayProblem(nullptr, "wayland-0", nullptr));
    EXPECT_FALSE(sdl::missingDisplayProblem(nullptr, nullptr, "dummy"));
}

TEST_F(PlatformSdlProgramRun, HelpVersionAndBadArguments) {
    test::ProgramRun r = run({"--version"}, {});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("mabu ", 0), 0u) << r.out;
    r = run({"--help"}, {});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--household DIR"), std::string::npos);
    r = run({"--frobnicate"}, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown argument: --frobnicate"), std::string::npos);
    // None of the three calls got as far as making anything under HOME.
    EXPECT_FALSE(fs::exists(folder.path() / "home"));
}

TEST_F(PlatformSdlProgramRun, RefusesAFolderThatIsNoHousehold) {
    fs::create_directories(folder.path() / "papers");
    test::writeBytes(folder.path() / "papers" / "letter.txt", "dear");
    // The message stays in the window until it is closed.
    const test::ProgramRun r = run({"--household", (folder.path() / "papers").string()},
                                   {{"SDL_VIDEODRIVER", "dummy"}}, "holds no komoku.dat");
    EXPECT_TRUE(r.closed) << r.err;
#ifndef _WIN32  // ended from outside there (no SIGTERM): the status is the test's own
    EXPECT_EQ(r.status, 1);
#endif
    EXPECT_NE(r.err.find("holds no komoku.dat"), std::string::npos) << r.err;
    // One entry means letter.txt is still alone: a refused folder gets no files from the program.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "papers"), fs::directory_iterator()), 1);
}

TEST_F(PlatformSdlProgramRun, StartedElsewhereWorksInItsOwnDataFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the default household folder is Documents, not XDG's";
#endif
    test::TempFolder desktopHome;  // as started from the menu: no komoku.dat here
    // The call is built by hand because run() would start in the fixture's folder, where SetUp has
    // put a komoku.dat, and this test needs a starting folder without one.
    test::ProgramCall call;
    call.binary = MABU_WINDOW_BIN;
    call.folder = desktopHome.path();
    call.env = {{"HOME", desktopHome.path().string()},
                {"XDG_DATA_HOME", std::nullopt},
                {"SDL_VIDEODRIVER", "dummy"},
                {"SDL_AUDIODRIVER", "dummy"}};
    // Start-up is done well within this; then the run is cut off.
    call.limit = std::chrono::seconds(3);
    const test::ProgramRun r = test::runProgram(call);
    // Being cut off is the wanted outcome, as a program that started properly keeps running until
    // the limit.
    EXPECT_TRUE(r.timedOut) << "ended with " << r.status << ": " << r.err;

    // With XDG_DATA_HOME unset the data folder falls back to .local/share under HOME.
    const fs::path data = desktopHome.path() / ".local/share/mabu";
    EXPECT_EQ(test::readBytes(data / "komoku.dat"), test::readBytes(fs::path(MABU_SAMPLE_DATA) / "komoku.dat"));
    EXPECT_TRUE(fs::exists(data / "mabu.cnf"));
    int years = 0;
    // The comparison binds tighter than +=, so each name that starts with MAB adds one.
    for (const auto& e : fs::directory_iterator(data)) years += e.path().filename().string().rfind("MAB", 0) == 0;
    EXPECT_EQ(years, 1);
    for (const auto& e : fs::directory_iterator(desktopHome.path()))
        EXPECT_EQ(e.path().filename(), ".local") << "made in the starting folder: " << e.path();
}

}  // namespace
}  // namespace mabu
