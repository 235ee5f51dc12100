/*
 * Checks how a year's folder comes into being: ensureYearDataArea takes an existing folder, or
 * asks through the prompt and creates all 26 files. It returns true only when the user declines. A
 * folder that exists is not looked into, so a half-made one would never be completed; that is why
 * a failed creation must leave nothing under the year's name. ScriptedPrompt gives a fixed answer
 * and counts what was asked and shown.
 */
#include "store/household/year_area.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/household/month_data.h"
#include "store/household/recovery.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

struct ScriptedPrompt : YearAreaPrompt {
    explicit ScriptedPrompt(bool answer) : answer(answer) {}
    bool confirmCreate(int year) override {
        askedFor = year;
        ++questions;
        return answer;
    }
    void showCreating() override { ++creatingShown; }

    bool answer;
    // No year is negative, so -1 means that no question came.
    int askedFor = -1;
    int questions = 0;
    int creatingShown = 0;
};

// Counts direct entries only, hidden names included, so a temporary folder left behind shows up in
// the number.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(StoreYearArea, DirectoryAndFileNames) {
    // Years and months are padded to two digits, so year 5 and month 1 give MAB05 and mdat01.
    EXPECT_EQ(yearDirName(5), "MAB05");
    EXPECT_EQ(yearDirName(0), "MAB00");
    EXPECT_EQ(yearDirName(93), "MAB93");
    EXPECT_EQ(ledgerPath("/h", 8, 1), fs::path("/h/MAB08/mdat01"));
    EXPECT_EQ(memoPath("/h", 8, 12), fs::path("/h/MAB08/memo12"));
    EXPECT_EQ(budgetPath(".", 0), fs::path("./MAB00/yosdt"));
    EXPECT_EQ(actualsPath(".", 99), fs::path("./MAB99/ruidt"));
}

TEST(StoreYearArea, SilentCreationWritesTheTwentySixFiles) {
    test::TempFolder folder;
    // The answer would be no: if silent creation asked after all, the folder would not be made.
    ScriptedPrompt prompt(false);
    EXPECT_FALSE(ensureYearDataArea(folder.path(), 5, true, prompt, {}));
    EXPECT_EQ(prompt.questions, 0);
    EXPECT_EQ(prompt.creatingShown, 0);

    const fs::path area = folder.path() / "MAB05";
    // Two amount files, plus a ledger and a memo file for each of 12 months: 2 + 24 = 26.
    ASSERT_EQ(entries(area), 26u);
    EXPECT_EQ(entries(folder.path()), 1u);

    std::string zeroLine;
    for (int k = 0; k < 12; ++k) zeroLine += " 0 ";
    zeroLine += "\r\n";
    std::string zeroFile;
    for (int k = 0; k < 28; ++k) zeroFile += zeroLine;
    // A line is 12 * 3 + 2 = 38 bytes, and 28 of them make 1064.
    ASSERT_EQ(zeroFile.size(), 1064u);
    EXPECT_EQ(test::readBytes(area / "yosdt"), zeroFile);
    EXPECT_EQ(test::readBytes(area / "ruidt"), zeroFile);
    for (const char* mm : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}) {
        // Zero bytes make a ledger with a line count of 0, while empty memos are blanks: 31 days *
        // 70 bytes = 2170.
        EXPECT_EQ(test::readBytes(area / (std::string("mdat") + mm)), std::string(128, '\0')) << mm;
        EXPECT_EQ(test::readBytes(area / (std::string("memo") + mm)), std::string(2170, ' ')) << mm;
    }

    EXPECT_EQ(loadBudgets(folder.path(), 5).amounts, AmountTable{}.amounts);
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(folder.path(), 5, 7, ledger, memos, {});
    EXPECT_EQ(ledger.lineCount, 0);
}

TEST(StoreYearArea, AnExistingFolderIsTakenAsItIs) {
    test::TempFolder folder;
    fs::create_directory(folder.path() / "MAB07");
    ScriptedPrompt prompt(true);
    EXPECT_FALSE(ensureYearDataArea(folder.path(), 7, false, prompt, {}));
    EXPECT_EQ(prompt.questions, 0);
    // The empty folder stays empty: missing files are not added.
    EXPECT_EQ(entries(folder.path() / "MAB07"), 0u);
}

TEST(StoreYearArea, DecliningLeavesNothingOnDisk) {
    test::TempFolder folder;
    ScriptedPrompt prompt(false);
    // True tells the caller that the user said no.
    EXPECT_TRUE(ensureYearDataArea(folder.path(), 5, false, prompt, {}));
    EXPECT_EQ(prompt.askedFor, 5);
    EXPECT_EQ(prompt.creatingShown, 0);
    EXPECT_EQ(entries(folder.path()), 0u);
}

TEST(StoreYearArea, ConfirmingShowsTheNoticeAndCreates) {
    test::TempFolder folder;
    ScriptedPrompt prompt(true);
    EXPECT_FALSE(ensureYearDataArea(folder.path(), 94, false, prompt, {}));
    EXPECT_EQ(prompt.questions, 1);
    EXPECT_EQ(prompt.creatingShown, 1);
    EXPECT_EQ(entries(folder.path() / "MAB94"), 26u);
}

TEST(StoreYearArea, AFailureHalfWayLeavesNoArea) {
    test::TempFolder folder;
    ScriptedPrompt prompt(true);
    // Both amount files and a few months go through, then the disk is full.
    const auto code =
        test::fatalCode([&] { ensureYearDataArea(folder.path(), 5, true, prompt, WriteFault{5000, ENOSPC}); });
    EXPECT_EQ(code, ErrorCode::DiskFull);
    EXPECT_EQ(entries(folder.path()), 0u);

    // The next start builds the area whole.
    EXPECT_FALSE(ensureYearDataArea(folder.path(), 5, true, prompt, {}));
    EXPECT_EQ(entries(folder.path() / "MAB05"), 26u);
}

TEST(StoreYearArea, AStaleTemporaryAreaNeitherBlocksNorEntersTheNewOneAndGoesAtStart) {
    test::TempFolder folder;
    // Two forms of temporary name, each with a file in it that would give the new area a 27th
    // entry if the folder were reused.
    for (const char* stale : {".MAB05.new", ".MAB05.mabu-Ab12Cd"}) {
        fs::create_directory(folder.path() / stale);
        test::writeBytes(folder.path() / stale / "junk", "x");
    }
    ScriptedPrompt prompt(true);
    EXPECT_FALSE(ensureYearDataArea(folder.path(), 5, true, prompt, {}));
    EXPECT_EQ(entries(folder.path() / "MAB05"), 26u);
    EXPECT_FALSE(fs::exists(folder.path() / "MAB05" / "junk"));
    recoverHousehold(folder.path(), {});
    // Only MAB05 remains: clearing away the stale folders is checked after recoverHousehold, not
    // after the creation.
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(StoreYearArea, AFolderThatCannotBeMadeIsNotReported) {
    test::TempFolder folder;
    ScriptedPrompt prompt(true);
    // The parent folder is missing, so no question is asked and the result is false, the same as
    // for success. A false result is thus no proof that the area exists; the failure appears at
    // the first load.
    EXPECT_FALSE(ensureYearDataArea(folder.path() / "no-such-folder", 5, false, prompt, {}));
    EXPECT_EQ(prompt.questions, 0);
    EXPECT_EQ(test::fatalCode([&] { loadBudgets(folder.path() / "no-such-folder", 5); }), ErrorCode::FileNotFound);
}

}  // namespace
}  // namespace mabu
