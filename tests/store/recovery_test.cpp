/*
 * Checks what a start repairs after a run that was cut short. The tests leave a move record, a
 * list of changed months or an import's staging folder in the household, call recoverHousehold,
 * and compare the files byte by byte. A move record or list goes away once its work is on disk;
 * one that does not read stops the start and stays as it was. ChangedMonths writes the list that
 * recoverHousehold later reads, so the two work together only through the file in the household
 * folder.
 */
#include "store/household/recovery.h"

#include <gtest/gtest.h>

#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/household/household.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/household/month_data.h"
#include "store/household/year_area.h"
#include "store_test_support.h"
#include "support/native_name.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

using test::SilentPrompt;

class StoreRecovery : public ::testing::Test {
protected:
    // Builds the whole of year 93 without a question, so every test starts with empty ledgers and
    // zero actuals on disk.
    void SetUp() override {
        SilentPrompt prompt;
        ensureYearDataArea(root(), 93, true, prompt, {});
    }
    const fs::path& root() const { return folder.path(); }
    // Builds the bytes of a ledger with count lines, where line i has item i and amount 100 * i.
    // The key stays 0401 even where the bytes serve as May's ledger; the move record accepts that.
    std::string withLines(int count) const {
        std::string bytes = newLedgerFileText();
        putInt16(bytes, 0, static_cast<std::int16_t>(count));
        for (int i = 1; i <= count; ++i) {
            // For the first line this cuts the 128 bytes of an empty ledger down to the 50-byte
            // header; later it changes nothing. Two lines thus give 3 * 50 = 150 bytes.
            bytes.resize(static_cast<std::size_t>(i) * kLedgerRecordBytes);
            bytes += encodeLedgerRecord(LedgerLine{"0401", i, 100.0f * i, "line"});
        }
        return bytes;
    }
    test::TempFolder folder;
};

TEST_F(StoreRecovery, AMoveRecordIsFinishedAtStart) {
    // The record carries the complete ledgers as they stand after the move, not the steps of the
    // move. Finishing it is a plain overwrite, which is why it can be repeated.
    const std::vector<LedgerAfterMove> files = {{93, 4, withLines(2)}, {93, 5, withLines(1)}};
    test::writeBytes(root() / kMoveFileName, moveRecordText(files));
    recoverHousehold(root(), {});
    EXPECT_EQ(test::readBytes(ledgerPath(root(), 93, 4)), withLines(2));
    EXPECT_EQ(test::readBytes(ledgerPath(root(), 93, 5)), withLines(1));
    EXPECT_FALSE(fs::exists(root() / kMoveFileName));
    // Finishing twice is finishing once: a kill during the repair repeats it.
    test::writeBytes(root() / kMoveFileName, moveRecordText(files));
    recoverHousehold(root(), {});
    EXPECT_EQ(test::readBytes(ledgerPath(root(), 93, 4)), withLines(2));
}

TEST_F(StoreRecovery, AMoveRecordThatDoesNotReadIsRefusedAndStays) {
    std::string badLedger = withLines(1);
    // The header now claims 301 lines where the bytes hold one: the record around the ledger is
    // well formed, but the ledger in it must be refused.
    putInt16(badLedger, 0, 301);
    // In order: an empty record, one that breaks off before its END, a month 13, an unreadable
    // ledger, and bytes after the END. An entry is year, month and byte count, then that many
    // bytes and a newline: "93 4 5" announces the five bytes of "short".
    const std::string cases[] = {
        "",
        "MABU MOVE\n93 4 5\nshort",
        "MABU MOVE\n93 13 0\n\nEND\n",
        moveRecordText({{93, 4, badLedger}}),
        moveRecordText({{93, 4, withLines(1)}}) + "trailing",
        // The byte after a file's bytes must be its newline.
        [&] {
            std::string r = moveRecordText({{93, 4, withLines(1)}});
            // The record ends in the five bytes "\nEND\n", so size - 5 is the newline that closes
            // the ledger's bytes.
            r[r.size() - std::string("\nEND\n").size()] = 'X';
            return r;
        }(),
    };
    const std::string april = test::readBytes(ledgerPath(root(), 93, 4));
    for (const std::string& record : cases) {
        test::writeBytes(root() / kMoveFileName, record);
        EXPECT_EQ(test::fatalCode([&] { recoverHousehold(root(), {}); }), ErrorCode::PathFileAccessError) << record;
        EXPECT_EQ(test::readBytes(root() / kMoveFileName), record);
        // Some of these records hold a good ledger for April. It must not reach the disk before
        // the whole record has been read and accepted.
        EXPECT_EQ(test::readBytes(ledgerPath(root(), 93, 4)), april);
    }
}

// Old households may hold actuals whose ledgers are gone: only the months
// listed as changed are rebuilt, the others keep their numbers.
TEST_F(StoreRecovery, OnlyTheListedMonthsGetActualsFromTheirLedgers) {
    // Written past saveMonth, so the stored actuals know nothing of these two lines, as after a
    // kill between the two writes.
    test::writeBytes(ledgerPath(root(), 93, 4), withLines(2));
    ActualsTable stored;
    stored.amounts[1][4] = 7;    // wrong: the ledger says 100
    stored.amounts[2][6] = 555;  // no ledger line, and not listed
    saveActuals(root(), 93, stored, {});

    ChangedMonths changed(root());
    // Marking puts the month on disk at once; recoverHousehold gets only the folder and finds the
    // month there.
    changed.mark(93, 4, {});
    recoverHousehold(root(), {});
    const ActualsTable after = loadActuals(root(), 93);
    EXPECT_EQ(after.amounts[1][4], 100);
    EXPECT_EQ(after.amounts[2][4], 200);
    EXPECT_EQ(after.amounts[2][6], 555);
    // The list goes once the rebuilt actuals are stored; until then it is the only sign that they
    // are out of date.
    EXPECT_FALSE(fs::exists(root() / kChangedMonthsFileName));
}

TEST_F(StoreRecovery, AChangedMonthsListThatDoesNotReadIsRefusedAndStays) {
    // A missing title line, a stray line, a third word, a month 13 and a missing month: one bad
    // line refuses the whole list, even if a good line precedes it.
    for (const std::string list : {"93 5\n", "MABU CHANGED MONTHS\n93 5\njunk\n", "MABU CHANGED MONTHS\n93 5 x\n",
                                   "MABU CHANGED MONTHS\n93 13\n", "MABU CHANGED MONTHS\n93\n"}) {
        test::writeBytes(root() / kChangedMonthsFileName, list);
        EXPECT_EQ(test::fatalCode([&] { recoverHousehold(root(), {}); }), ErrorCode::PathFileAccessError) << list;
        EXPECT_EQ(test::readBytes(root() / kChangedMonthsFileName), list);
    }
}

// A year kept read-only: its actuals cannot be written, which is no stop;
// the months stay listed and the year's actuals are rebuilt whenever read.
TEST_F(StoreRecovery, ActualsThatCannotBeWrittenAreRebuiltInMemory) {
    test::writeBytes(ledgerPath(root(), 93, 4), withLines(2));
    ChangedMonths changed(root());
    changed.mark(93, 4, {});
    const std::string stale = test::readBytes(actualsPath(root(), 93));
    WriteFault readOnly;
    // beforeCall is asked before a write step and returns an errno to make it fail, or 0 to let it
    // go on. Here only permission checks fail.
    readOnly.beforeCall = [](WriteCall call) { return call == WriteCall::Permission ? EACCES : 0; };
    const ReadOnlyMonths left = recoverHousehold(root(), readOnly);
    EXPECT_EQ(left.months, (std::set<std::pair<int, int>>{{93, 4}}));
    EXPECT_EQ(left.file, test::nativeName("MAB93/ruidt"));
    EXPECT_EQ(test::readBytes(actualsPath(root(), 93)), stale);
    EXPECT_TRUE(fs::exists(root() / kChangedMonthsFileName)) << "still listed for the day it can be written";

    // A new Household shares nothing with the call above but the folder, so the month must come
    // from the list still on disk.
    Household household(root(), readOnly);
    household.date = {93, 5, 1};
    EXPECT_EQ(household.recover(), "読み取り専用のため累計を保存できません：" + test::nativeName("MAB93/ruidt"));
    household.reloadYear();
    EXPECT_EQ(household.actuals.amounts[1][4], 100) << "April from its ledger, not the file";
    EXPECT_EQ(household.actuals.amounts[2][4], 200);
}

// Only real folders with a name of the import's form are removed, and what a link points to is
// left alone.
TEST_F(StoreRecovery, AKilledImportsStagingFolderGoesAtStart) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    const fs::path staging = root() / ".mabu-import-a1B2c3";
    fs::create_directories(staging / "0" / "MAB93");
    test::writeBytes(staging / "0" / "MAB93" / "mdat05", "a staged copy of a year");
    // Five characters follow the prefix here, six in the two other names.
    fs::create_directories(root() / ".mabu-import-notes");  // not a name the import makes
    test::TempFolder elsewhere;
    test::writeBytes(elsewhere.path() / "keep", "x");
    // The name fits the import's form, so only the check for a link protects the folder behind it.
    fs::create_directory_symlink(elsewhere.path(), root() / ".mabu-import-x1Y2z3");
    recoverHousehold(root(), {});
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(fs::exists(root() / ".mabu-import-notes"));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep")) << "a link is never followed";
    // The staged year has the same folder name as the real one, which must survive.
    EXPECT_TRUE(fs::exists(root() / "MAB93" / "mdat05"));
}

TEST_F(StoreRecovery, AMonthIsListedOnceAndAYearClearedAtOnce) {
    int writes = 0;
    WriteFault counting;
    // The comma operator adds 1 for a rename and then returns 0, so no call fails. Renames stand
    // for finished writes of the list.
    counting.beforeCall = [&](WriteCall call) { return writes += call == WriteCall::Rename, 0; };
    ChangedMonths changed(root());
    changed.mark(93, 5, counting);
    changed.mark(93, 5, counting);
    changed.mark(94, 1, counting);
    // The second mark of 93/5 finds the month listed and writes nothing.
    EXPECT_EQ(writes, 2);
    changed.clearYear(93, counting);
    EXPECT_EQ(test::readBytes(root() / kChangedMonthsFileName), "MABU CHANGED MONTHS\n94 1\n");
    changed.clearYear(94, counting);
    // With its last month cleared the list is deleted rather than written empty, so the count ends
    // at 3: two marks and one shortened list.
    EXPECT_FALSE(fs::exists(root() / kChangedMonthsFileName));
    changed.clearYear(94, counting);
    EXPECT_EQ(writes, 3) << "an empty list writes nothing more";
}

}  // namespace
}  // namespace mabu
