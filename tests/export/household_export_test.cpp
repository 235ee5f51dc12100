// The export reads the months one after the other while the program may be
// moving lines between them; what it gives holds every line once.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "export/household_export.h"
#include "store/household/household.h"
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

}  // namespace
}  // namespace mabu
