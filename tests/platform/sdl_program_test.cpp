// Starts the window program itself under SDL's dummy drivers and ends it the
// way a desktop would. Every wait is bounded.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

// POSIX leaves this declaration to the program. Handing it to posix_spawn passes on the SDL
// variables set in SetUp.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path mabuBinary() { return MABU_WINDOW_BIN; }

// The exit status within the time, or nullopt if still running.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;) {
        int status = 0;
        // WNOHANG returns at once with 0 while the child runs. Once it returns the pid the child
        // is reaped, so that pid must not be waited for or signalled again.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // Death by a signal maps to 128 plus its number, so SIGTERM gives 143 and cannot pass for
        // a clean exit with 0.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class PlatformSdlProgram : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Process id and random number keep test runs side by side out of each other's folders.
        folder = fs::temp_directory_path() /
                 ("mabu-run-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        for (const auto& e : fs::directory_iterator(MABU_SAMPLE_DATA))
            fs::copy(e.path(), folder / e.path().filename());
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }

    // Returns the child's pid, or -1 when it could not be started.
    pid_t start() {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes the folder in the child only; the test program stays where it is.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const std::string path = mabuBinary().string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        const int r = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        return r == 0 ? pid : -1;
    }

    fs::path folder;
};

TEST_P(PlatformSdlProgram, StartsAndEndsWhenToldTo) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    // Still running after a while: it got through start-up and waits for keys.
    const std::optional<int> early = waitExit(pid, std::chrono::milliseconds(1500));
    if (early) FAIL() << "mabu ended by itself with status " << *early;
    ::kill(pid, GetParam());
    std::optional<int> status = waitExit(pid, std::chrono::seconds(10));
    // A child that ignores the signal is killed and reaped, so that it does not outlive the test
    // or keep using the folder that TearDown removes.
    if (!status) {
        ::kill(pid, SIGKILL);
        waitExit(pid, std::chrono::seconds(5));
        FAIL() << "mabu did not end on signal " << GetParam();
    }
    // Needs the program to handle the signal itself and leave normally.
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformSdlProgram, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Hangup");
                         });

}  // namespace
