// How long a read of changing months waits, and what it gives up on.
#include <gtest/gtest.h>

#include <chrono>

#include "export/settled_read.h"

namespace mabu {
namespace {

using std::chrono::milliseconds;

// Reads that settle get long enough not to be given up on a busy machine.
constexpr ReadPatience Quick{milliseconds(40), milliseconds(10000), milliseconds(1)};

FileStamp stamp(long n) { return {true, 1, static_cast<ino_t>(n), 10, n, 0}; }
const FileStamp NoMove{};

// Stamps from a list, one per call; the last one repeats.
StampsOf fromList(std::vector<std::vector<FileStamp>> list) {
    auto calls = std::make_shared<std::size_t>(0);
    return [list = std::move(list), calls] { return list[std::min((*calls)++, list.size() - 1)]; };
}

TEST(ExportSettledRead, AReadDuringAChangeIsReadAgain) {
    int reads = 0;
    // The first read sees the month change under it, the second does not.
    const auto stamps = fromList({{NoMove, stamp(1)}, {NoMove, stamp(2)}});
    EXPECT_EQ(settledRead(stamps, [&] { ++reads; }, Quick), ReadState::Settled);
    EXPECT_EQ(reads, 2);
}

TEST(ExportSettledRead, AMoveUnderWayIsWaitedFor) {
    int reads = 0;
    const auto stamps = fromList({{stamp(7), stamp(1)}, {stamp(7), stamp(1)}, {NoMove, stamp(2)}});
    EXPECT_EQ(settledRead(stamps, [&] { ++reads; }, Quick), ReadState::Settled);
    EXPECT_EQ(reads, 2);
}

TEST(ExportSettledRead, AMoveRecordThatStandsStillIsStale) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(settledRead([] { return std::vector{stamp(7), stamp(1)}; }, [] {}, Quick), ReadState::StaleMove);
    EXPECT_GE(std::chrono::steady_clock::now() - start, Quick.staleMove);
}

// Under load a live program's moves can keep the reader out for longer
// than a stale record's wait: that is no reason to give what it read.
TEST(ExportSettledRead, MovesOneAfterAnotherAreNotAStaleRecord) {
    long n = 0;
    int reads = 0;
    const ReadPatience patience{milliseconds(5), milliseconds(10000), milliseconds(1)};
    const auto start = std::chrono::steady_clock::now();
    // Each read sees one move's record, standing still while it reads.
    const StampsOf moving = [&]() -> std::vector<FileStamp> {
        if (std::chrono::steady_clock::now() - start > milliseconds(60)) return {NoMove, stamp(0)};
        const long move = n++ / 2;  // before and after a read: the same
        return {stamp(move), stamp(1)};
    };
    EXPECT_EQ(settledRead(moving, [&] { ++reads; }, patience), ReadState::Settled);
    EXPECT_GT(reads, 1);
}

TEST(ExportSettledRead, AHouseholdThatNeverHoldsStillIsGivenUp) {
    long n = 0;
    const auto start = std::chrono::steady_clock::now();
    const ReadPatience patience{milliseconds(40), milliseconds(200), milliseconds(1)};
    EXPECT_THROW(settledRead([&] { return std::vector{NoMove, stamp(++n)}; }, [] {}, patience), UnsettledRead);
    EXPECT_GE(std::chrono::steady_clock::now() - start, patience.changing);
}

}  // namespace
}  // namespace mabu
