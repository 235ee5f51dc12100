// The export reads the months one after the other while the program may be
// moving lines between them; what it gives holds every line once.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "export/household_export.h"
#include "store/files/data_paths.h"
#include "store/household/household.h"
#include "store/household/recovery.h"
#include "support/dos_household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(ExportReadBook, AReaderBesideMovesSeesEachLineOnce) {
    test::TempFolder folder;
    const fs::path root = folder.path() / "h";
    test::makeHousehold(root, {93});  // two lines in April, two in May
    Household household(root);
    household.date = WorkingDate{93, 5, 17};
    household.loadYearTables();
    household.loadWorkingMonth();

    std::atomic<bool> done{false};
    std::string writerFailure;
    std::thread writer([&] {
        try {
            // The first line goes back and forth between May and June.
            for (int round = 0; round < 60; ++round) {
                const int to = household.date.month == 5 ? 6 : 5;
                if (!household.moveLine(1, to == 6 ? "0601" : "0501", to)) throw FatalError(ErrorCode::FileNotFound);
                household.date.month = to;
                household.loadWorkingMonth();
            }
        } catch (const FatalError& e) {
            writerFailure = e.message();
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        const ExportBook book = readExportBook(root, {93}, std::nullopt);
        std::map<std::string, int> seen;
        for (const ExportLine& line : book.lines) ++seen[std::to_string(line.item) + "/" + std::string(book.note(line))];
        // Each of the two kinds of line stands once in April and once in May
        // or June: a line seen in both months or in neither changes that.
        ASSERT_EQ(book.lines.size(), 4u) << "read " << reads;
        for (const auto& [line, count] : seen) ASSERT_EQ(count, 2) << line << ", read " << reads;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(writerFailure, "");
    RecordProperty("reads", reads);
}

// A move record left by a killed program stays until its next start: the
// export waits a moment, then gives what the files hold and says why.
TEST(ExportReadBook, AnUnfinishedMoveIsSaid) {
    test::TempFolder folder;
    const fs::path root = folder.path() / "h";
    test::makeHousehold(root, {93});
    test::writeBytes(root / "mabu.mov", "left by a kill");
    const ExportBook book = readExportBook(root, {93}, std::nullopt);
    EXPECT_EQ(book.lines.size(), 4u);
    ASSERT_EQ(book.warnings.size(), 1u);
    EXPECT_EQ(book.warnings[0].rfind("mabu.mov: a line's move to another month is unfinished", 0), 0u)
        << book.warnings[0];
}

// A move killed between its two files: the record holds both as they are
// to be, and the export reads the months through it, so the moved line
// shows once, in its new month, and nothing is written.
TEST(ExportReadBook, AMoveKilledHalfWayIsReadThroughItsRecord) {
    test::TempFolder folder;
    const fs::path root = folder.path() / "h", moved = folder.path() / "moved";
    test::makeHousehold(root, {93});
    fs::copy(root, moved, fs::copy_options::recursive);
    Household household(moved);
    household.date = {93, 4, 3};
    household.reloadYear();
    ASSERT_TRUE(household.moveLine(2, "0510", 93, 5));
    const std::string april = test::readBytes(ledgerPath(moved, 93, 4)), may = test::readBytes(ledgerPath(moved, 93, 5));
    test::writeBytes(root / kMoveFileName, moveRecordText({{93, 4, april}, {93, 5, may}}));
    fs::remove(ledgerPath(root, 93, 5));
    test::writeBytes(ledgerPath(root, 93, 5), may);  // April not yet rewritten
    const auto before = test::snapshot(root);

    ReadPatience quick;
    quick.staleMove = std::chrono::milliseconds(20);
    const ExportBook book = readExportBook(root, {93}, std::nullopt, quick);
    ASSERT_EQ(book.lines.size(), 4u) << "the moved line once";
    int inApril = 0;
    for (const ExportLine& line : book.lines) inApril += line.month == 4;
    EXPECT_EQ(inApril, 1);
    EXPECT_TRUE(book.warnings.empty()) << book.warnings.front();
    EXPECT_EQ(test::snapshot(root), before) << "nothing written";
}

}  // namespace
}  // namespace mabu
