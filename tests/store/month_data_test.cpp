/*
 * Runs saveMonth and loadMonth against a real temporary folder and checks the bytes they leave on
 * disk. The fixture holds one month, May of year 93, both as files and as a ledger and memos in
 * memory; the tests change one side, save, and read the files back. A save writes the ledger first
 * and the memos after it, and a write that fails part way leaves the old content of that file in
 * place.
 */
#include "store/household/month_data.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

class StoreMonth : public ::testing::Test {
protected:
    // Writes an empty ledger but no memo file: the memos start in memory only, so the tests can
    // tell whether a save got as far as the memos.
    void SetUp() override {
        fs::create_directory(yearDirPath(root(), 93));
        test::writeBytes(ledgerFile(), newLedgerFileText());
        memos = parseMemoFile(newMemoFileText());
    }
    const fs::path& root() const { return folder.path(); }
    fs::path ledgerFile() const { return ledgerPath(root(), 93, 5); }
    void add(const char* key, const char* note) {
        ASSERT_TRUE(addLedgerLine(root(), 93, 5, ledger, LedgerLine{key, 1, 100, note}, {}));
    }
    // Records count from 1 and record 1 is the header, so the first ledger line is record 2: with
    // 50-byte records its note begins at 50 + 10 = byte 60.
    std::string noteOfRecord(const std::string& bytes, int record) const {
        return bytes.substr(static_cast<std::size_t>(record - 1) * kLedgerRecordBytes + 10, 1);
    }

    test::TempFolder folder;
    MonthLedger ledger;
    MonthMemos memos;
};

TEST_F(StoreMonth, SameDayLinesComeOutAsTheExchangeSortLeavesThem) {
    add("0510", "A");
    add("0510", "B");
    add("0505", "C");  // an earlier day entered last
    saveMonth(root(), 93, 5, ledger, memos, {});

    const std::string bytes = test::readBytes(ledgerFile());
    EXPECT_EQ(noteOfRecord(bytes, 2) + noteOfRecord(bytes, 3) + noteOfRecord(bytes, 4), "CBA");
    // Memory keeps the order of entry.
    EXPECT_EQ(ledger.lines[1].note.substr(0, 1) + ledger.lines[2].note.substr(0, 1), "AB");
}

TEST_F(StoreMonth, SortOrderComparesKeysAsUnsignedBytes) {
    ledger.lineCount = 4;
    ledger.lines[1].dateKey = "0520";
    // Compared as signed chars, 0x81 would be negative and sort before the digits.
    ledger.lines[2].dateKey = "\x81\x40";  // above every digit
    ledger.lines[3].dateKey = "0503";
    ledger.lines[4].dateKey = "0503";
    EXPECT_EQ(ledgerSortOrder(ledger), (std::vector<int>{3, 4, 1, 2}));
    // The four lines stay filled in; the count alone decides what is sorted.
    ledger.lineCount = 0;
    EXPECT_TRUE(ledgerSortOrder(ledger).empty());
}

TEST_F(StoreMonth, SavingKeepsLengthAndLeftoverRecords) {
    std::string bytes = test::readBytes(test::storeFixture("ledger_leftover.mdat"));
    test::writeBytes(ledgerFile(), bytes);
    loadMonth(root(), 93, 5, ledger, memos, {});
    saveMonth(root(), 93, 5, ledger, memos, {});

    // The two counted lines swap places (0510 before 0512); all else stays.
    const std::string after = test::readBytes(ledgerFile());
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_EQ(after.substr(0, 50), bytes.substr(0, 50));
    EXPECT_EQ(after.substr(50, 50), bytes.substr(100, 50));
    EXPECT_EQ(after.substr(100, 50), bytes.substr(50, 50));
    EXPECT_EQ(after.substr(150), bytes.substr(150));
}

TEST_F(StoreMonth, EmptyMonthWritesOnlyTheHeaderAndTheMemos) {
    loadMonth(root(), 93, 5, ledger, memos, {});
    memos.texts[17] = "memo";
    saveMonth(root(), 93, 5, ledger, memos, {});
    EXPECT_EQ(test::readBytes(ledgerFile()), newLedgerFileText());
    // The 17th memo of 70 bytes starts at 16 * 70 = 1120.
    EXPECT_EQ(test::readBytes(memoPath(root(), 93, 5)).substr(16 * 70, 4), "memo");
}

TEST_F(StoreMonth, AnInterruptedSaveLeavesTheOldLedger) {
    add("0510", "A");
    add("0505", "B");
    const std::string before = test::readBytes(ledgerFile());
    // The fault lets 60 bytes through, so the write breaks off inside the ledger.
    EXPECT_EQ(test::fatalCode([&] { saveMonth(root(), 93, 5, ledger, memos, WriteFault{60, EIO}); }),
              ErrorCode::DeviceIoError);
    EXPECT_EQ(test::readBytes(ledgerFile()), before);
    // The ledger goes first, so its failure ends the save before a memo file is made.
    EXPECT_FALSE(fs::exists(memoPath(root(), 93, 5)));
    // Only the ledger and nothing half-written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(yearDirPath(root(), 93)), fs::directory_iterator()), 1);
}

TEST_F(StoreMonth, AnInterruptedMemoSaveLeavesTheOldMemos) {
    loadMonth(root(), 93, 5, ledger, memos, {});
    memos.texts[1] = "first";
    saveMonth(root(), 93, 5, ledger, memos, {});
    const std::string before = test::readBytes(memoPath(root(), 93, 5));
    memos.texts[1] = "second";
    // The ledger (128 bytes) goes through; the memo file fails part way.
    EXPECT_EQ(test::fatalCode([&] { saveMonth(root(), 93, 5, ledger, memos, WriteFault{1000, ENOSPC}); }),
              ErrorCode::DiskFull);
    EXPECT_EQ(test::readBytes(memoPath(root(), 93, 5)), before);
}

}  // namespace
}  // namespace mabu
