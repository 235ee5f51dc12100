// Two copies of the program on one household folder: the second refuses at
// start and changes nothing. Every wait is bounded.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "store/files/household_lock.h"
#include "store/store_test_support.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn hands the child the
// variables that SetUp sets.
extern char** environ;

namespace mabu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kInUse = "この家計簿は別のまねきのはこで使用中です";

// Polls without blocking, so a hung child costs at most the given time and yields nullopt. A death
// by signal reads as 128 plus its number, so SIGKILL gives 137. A returned status also means the
// child is reaped: its pid must not be used again.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

// The window program works in the year of the real clock.
bool hasYearArea(const fs::path& root) {
    // The prefix test is case-sensitive, so the mabu.cnf that SetUp copies in does not count as a
    // year area.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename().string().rfind("MAB", 0) == 0) return true;
    return false;
}

// Maps relative paths to file contents, so comparing two snapshots shows added, removed and
// changed files alike.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root))
        entries[fs::relative(e.path(), root).string()] = e.is_regular_file() ? test::readBytes(e.path()) : "folder";
    return entries;
}

class ToolsTwoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directory(household());
        for (const char* f : {"komoku.dat", "mabu.cnf"})
            fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, household() / f);
        // The script, like the output files, lies beside the household and not in it, so it never
        // shows up in a snapshot.
        test::writeBytes(folder.path() / "s.txt", "key left\nkey return\nkey return\n");
    }
    void TearDown() override {
        // The check matters: kill with -1 would signal every process it may reach. This also runs
        // after a failed assertion, so no window program outlives its test.
        if (window > 0) {
            ::kill(window, SIGKILL);
            waitExit(window, 5s);
        }
    }
    fs::path household() const { return folder.path() / "household"; }

    // The child starts inside the household folder, and its stderr goes to a file that the tests
    // can search while it runs.
    void startWindow() {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, household().c_str());
        posix_spawn_file_actions_addopen(&actions, 2, (folder.path() / "window.err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const std::string path = MABU_WINDOW_BIN;
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&window, path.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // The driver's exit status and standard output.
    int runScript(std::string& out) {
        // The shell's > empties the output file first, so a second call sees its own output alone.
        // The timeout ends a driver that hangs.
        const std::string cmd = "cd '" + household().string() + "' && timeout 20 '" MABU_SCRIPT_BIN "' '" +
                                (folder.path() / "s.txt").string() + "' > '" + (folder.path() / "out").string() +
                                "' 2>/dev/null";
        const int raw = std::system(cmd.c_str());
        out = test::readBytes(folder.path() / "out");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    test::TempFolder folder;
    // Holds -1 while there is no child to end; a test resets it once waitExit has reaped the
    // process.
    pid_t window = -1;
};

TEST_F(ToolsTwoCopies, ASecondCopyRefusesWhileTheFirstRuns) {
    startWindow();
    // Up and waiting for keys once its year area is there and it stays up.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!hasYearArea(household()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    // Here nullopt is the good result: the program is still running. The pause also lets its
    // start-up writes settle before the snapshot, or they would be blamed on the refused copy.
    ASSERT_FALSE(waitExit(window, 1500ms)) << "the window program ended by itself";
    const auto before = snapshot(household());

    std::string out;
    EXPECT_EQ(runScript(out), 1);
    EXPECT_EQ(out, "fatal " + kInUse + "\n");
    EXPECT_TRUE(snapshot(household()) == before) << "the refused copy changed the household";

    ::kill(window, SIGTERM);
    // Status 0 means that the program closed in order on SIGTERM; being killed by the signal would
    // give 143.
    EXPECT_EQ(waitExit(window, 10s), 0);
    window = -1;
    EXPECT_EQ(runScript(out), 0) << "the folder is free again";
    EXPECT_EQ(out, "beep\nend program\n");
}

TEST_F(ToolsTwoCopies, TheWindowProgramRefusesAFolderInUse) {
    // The test process itself holds the lock until the end of the test, so the window program is
    // the second copy here.
    const HouseholdLock held(household());
    startWindow();
    // The message is on stderr and in the window, which waits to be closed.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (test::readBytes(folder.path() / "window.err").find(kInUse) == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_NE(test::readBytes(folder.path() / "window.err").find(kInUse), std::string::npos);
    EXPECT_FALSE(waitExit(window, 300ms)) << "the message was not left up";
    ::kill(window, SIGTERM);
    const std::optional<int> status = waitExit(window, 10s);
    // The pid is kept if the program has not ended, so that TearDown can still kill it when the
    // next line fails.
    window = status ? -1 : window;
    ASSERT_TRUE(status) << "the second copy did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(hasYearArea(household()));
}

TEST(ToolsHouseholdLock, OneHolderAtATime) {
    test::TempFolder folder;
    // Kept in an optional so that the lock can be released in mid-test with reset.
    std::optional<HouseholdLock> first(std::in_place, folder.path());
    try {
        // Both holders are in one process, so the lock must work between objects too. A plain
        // POSIX record lock would not do, as it never conflicts within its own process.
        HouseholdLock second(folder.path());
        ADD_FAILURE() << "a second lock was granted";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code(), ErrorCode::OwnMessage);
        EXPECT_EQ(e.message(), kInUse);
    }
    first.reset();
    EXPECT_NO_THROW(HouseholdLock again(folder.path()));
    // A missing folder is reported as such, not as one in use.
    EXPECT_EQ(test::fatalCode([&] { HouseholdLock none(folder.path() / "missing"); }), ErrorCode::FileNotFound);
}

}  // namespace
}  // namespace mabu
