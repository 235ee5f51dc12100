#pragma once
// The kill tests end a run at a chosen point as a kill -9 or a power cut
// would: in a child, this test program run again on the current test
// alone, its environment naming the kill point and the folder to work on.
// The child's test body runs the scenario with its hook ending the process
// at that point (std::_Exit: no unwinding, nothing closed or flushed by the
// program) and ends; the parent then checks what was left on disk. The same
// on Linux and Windows.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "support/run_program.h"

namespace mabu::test {

inline constexpr const char* kKillAtVariable = "MABU_KILL_CHILD_AT";
inline constexpr const char* kKillRootVariable = "MABU_KILL_CHILD_ROOT";
// The child's ends; any other status (0 included: the test never ran) is
// a fault of the run.
inline constexpr int kKilledStatus = 86;
inline constexpr int kRanToEndStatus = 87;
inline constexpr int kThrewStatus = 88;

struct KillPoint {
    long at = 0;
    std::filesystem::path root;
};

// In a child, where to end and on which folder; nullopt in the parent.
// (From the environment as UTF-8: the folder may have any name.)
inline std::optional<KillPoint> killPoint() {
    std::optional<std::string> at, root;
    for (const std::string& entry : sys::processEnvironment()) {
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
                return entry.substr(name.size() + 1);
            return std::nullopt;
        };
        if (auto v = value(kKillAtVariable)) at = std::move(v);
        if (auto v = value(kKillRootVariable)) root = std::move(v);
    }
    if (!at || !root) return std::nullopt;
    return KillPoint{std::strtol(at->c_str(), nullptr, 10), std::filesystem::path(*root)};
}

// Ends the child where it stands. On Windows as a kill does there, with
// TerminateProcess: std::_Exit ends through ExitProcess, which still calls
// every DLL's detach routine.
[[noreturn]] inline void endKilled() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), kKilledStatus);
#endif
    std::_Exit(kKilledStatus);
}

// In the child: the run, then the child's end; never returns.
[[noreturn]] inline void finishChild(const std::function<void()>& run) {
    int status = kRanToEndStatus;
    try {
        run();
    } catch (...) {
        status = kThrewStatus;
    }
    std::_Exit(status);
}

// The kill points a test tries of the `count` from `first`: every one, or
// on Windows, where each costs up to a second under Wine, some 32 spread
// over the run, its first and last among them; MABU_KILL_WRITES=all tries
// every one there too.
inline std::vector<long> killPointsOf(long first, long count) {
    long step = 1;
#ifdef _WIN32
    const char* every = std::getenv("MABU_KILL_WRITES");
    if (!(every && std::string_view(every) == "all")) step = std::max(1L, (count + 31) / 32);
#endif
    std::vector<long> points;
    for (long k = first; k < first + count; k += step) points.push_back(k);
    if (count > 0 && points.back() != first + count - 1) points.push_back(first + count - 1);
    return points;
}

// In the parent: the current test's children, one for each kill point, a
// few running ahead of the checks (a child's start is most of its time,
// and each works on a folder of its own). `prepare` makes a point's folder,
// on the test's thread, just before its child starts.
class KillChildren {
public:
    KillChildren(std::vector<long> points, std::function<std::filesystem::path(long)> prepare)
        : points_(std::move(points)), prepare_(std::move(prepare)) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        filter_ = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    }
    // Waits for those still running.
    ~KillChildren() = default;
    KillChildren(const KillChildren&) = delete;
    KillChildren& operator=(const KillChildren&) = delete;

    // Waits for the child of kill point `at`, the next in order: true when
    // it was ended there, false when it ran to its end first; a failure of
    // the test when it threw, ended otherwise or did not end in time.
    bool killed(long at) {
        if (waited_ >= points_.size() || points_[waited_] != at)
            throw std::logic_error("kill point " + std::to_string(at) + " waited for out of order");
        const std::size_t atOnce = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
        while (runs_.size() < points_.size() && runs_.size() < waited_ + atOnce) start(points_[runs_.size()]);
        const ProgramRun run = runs_[waited_++].get();
        if (run.timedOut) {
            ADD_FAILURE() << "the child to be killed at " << at << " did not end in time\n" << run.out << run.err;
            return false;
        }
        EXPECT_TRUE(run.status == kKilledStatus || run.status == kRanToEndStatus)
            << "the run failed on its own at kill point " << at << " (status " << run.status << ")\n"
            << run.startFailure << run.out << run.err;
        return run.status == kKilledStatus;
    }

private:
    void start(long at) {
        ProgramCall call;
        call.binary = sys::runningProgram();
        call.args = {filter_};
        call.env = {{kKillAtVariable, std::to_string(at)},
                    {kKillRootVariable, prepare_(at).string()},
                    // The child runs its one test whatever shard the parent
                    // is, and writes no report over the parent's.
                    {"GTEST_TOTAL_SHARDS", std::nullopt},
                    {"GTEST_SHARD_INDEX", std::nullopt},
                    {"GTEST_SHARD_STATUS_FILE", std::nullopt},
                    {"GTEST_OUTPUT", std::nullopt}};
        call.limit = std::chrono::seconds(60);
        runs_.push_back(std::async(std::launch::async, [call = std::move(call)] { return runProgram(call); }));
    }

    std::vector<long> points_;
    std::function<std::filesystem::path(long)> prepare_;
    std::string filter_;
    std::vector<std::future<ProgramRun>> runs_;  // started, in order
    std::size_t waited_ = 0;
};

}  // namespace mabu::test
