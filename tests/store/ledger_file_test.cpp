/*
 * Checks the month ledger file from single records up to loading and booking. The file is a row of
 * 50-byte records: record 0 is a header whose first two bytes hold the line count, and line i
 * starts at byte 50 * i. The fixture supplies a year folder, and its tests write exact bytes
 * there, run loadMonth, addLedgerLine or openMonthLedger, then compare both memory and the file. A
 * refused operation must leave the file byte for byte as it was.
 */
#include "store/records/ledger_file.h"

#include <gtest/gtest.h>

#include "store/files/data_paths.h"
#include "store/records/ledger_reader.h"
#include "store/records/ledger_record.h"
#include "store/household/month_data.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// The fill byte occupies the 48 header bytes after the count, so a test can make them differ from
// zero and show that they are not interpreted.
std::string header(int count, char fill = '\0') {
    std::string h(kLedgerRecordBytes, fill);
    putInt16(h, 0, static_cast<std::int16_t>(count));
    return h;
}

// Encoding refuses an item outside the table, so tests that need a bad item on disk encode a valid
// record first and then patch bytes 4 and 5.
std::string record(const char* key, int item, float amount, const char* note) {
    return encodeLedgerRecord(LedgerLine{key, item, amount, note});
}

class StoreLedger : public ::testing::Test {
protected:
    // Loading creates a missing ledger file but not a missing year folder, so the folder has to
    // exist before each test.
    void SetUp() override { fs::create_directory(yearDirPath(root(), 93)); }
    const fs::path& root() const { return folder.path(); }
    fs::path file() const { return ledgerPath(root(), 93, 5); }
    void load() { loadMonth(root(), 93, 5, ledger, memos, {}); }

    test::TempFolder folder;
    MonthLedger ledger;
    MonthMemos memos;
};

TEST(StoreLedgerRecord, FieldsAtTheirOffsets) {
    std::string expected = "0305";
    // Explicit lengths keep the zero bytes, which a plain literal would end at. The amount 1500 is
    // 0.732421875 * 2^11, so its last byte is 128 + 11 = 8B hex, and the leading mantissa bits
    // give 3B 80.
    expected += std::string("\x03\x00", 2) + std::string("\x00\x80\x3B\x8B", 4);
    expected += "abc" + std::string(37, ' ');
    EXPECT_EQ(record("0305", 3, 1500, "abc"), expected);

    const LedgerLine back = decodeLedgerRecord(expected);
    EXPECT_EQ(back.dateKey, "0305");
    EXPECT_EQ(back.item, 3);
    EXPECT_EQ(back.amount, 1500);
    // Decoding keeps the padding, so loaded notes are 40 bytes long and have to be compared with
    // their trailing spaces.
    EXPECT_EQ(back.note, "abc" + std::string(37, ' '));
}

TEST(StoreLedgerRecord, ShortFieldsArePaddedLongOnesCut) {
    const std::string r = record("05", 28, -1500, std::string(45, 'n').c_str());
    ASSERT_EQ(r.size(), kLedgerRecordBytes);
    EXPECT_EQ(r.substr(0, 4), "05  ");
    // Item 28 is 1C hex, the highest one accepted. The minus sign sets the top bit of the third
    // amount byte, turning 3B into BB.
    EXPECT_EQ(r.substr(4, 6), std::string("\x1C\x00\x00\x80\xBB\x8B", 6));
    EXPECT_EQ(r.substr(10), std::string(40, 'n'));
}

TEST(StoreLedgerRecord, ItemOutsideTheTableIsRefused) {
    EXPECT_EQ(test::fatalCode([] { record("0501", 29, 1, ""); }), ErrorCode::SubscriptOutOfRange);
    std::string r = record("0501", 1, 1, "");
    putInt16(r, 4, 29);
    EXPECT_EQ(test::fatalCode([&] { decodeLedgerRecord(r); }), ErrorCode::SubscriptOutOfRange);
    putInt16(r, 4, -1);
    EXPECT_EQ(test::fatalCode([&] { decodeLedgerRecord(r); }), ErrorCode::SubscriptOutOfRange);
    putInt16(r, 4, 0);  // harmless: every table has a row 0
    EXPECT_EQ(decodeLedgerRecord(r).item, 0);
}

TEST_F(StoreLedger, LeftoverRecordsBeyondTheCountAreIgnored) {
    const std::string fixture = test::readBytes(test::storeFixture("ledger_leftover.mdat"));
    test::writeBytes(file(), fixture);
    ledger.lines[3].note = "kept";
    load();
    ASSERT_EQ(ledger.lineCount, 2);
    EXPECT_EQ(ledger.lines[1].dateKey, "0512");
    EXPECT_EQ(ledger.lines[1].item, 3);
    EXPECT_EQ(ledger.lines[1].amount, 1500);
    EXPECT_EQ(ledger.lines[2].item, 23);
    EXPECT_EQ(ledger.lines[2].amount, -20);
    EXPECT_EQ(ledger.lines[2].note, "\x8B\x8B\x97\x5E" + std::string(36, ' '));
    EXPECT_EQ(ledger.lines[3].note, "kept");
    // Loading writes the same count back and leaves the header's other bytes.
    EXPECT_EQ(test::readBytes(file()), fixture);
}

TEST_F(StoreLedger, DamagedHeaderCountIsFatal) {
    // 301 is one more than a month can hold. The count is judged before the file length, otherwise
    // 301 and 32767 would end as InputPastEnd with just one record present.
    for (int count : {-1, 301, 32767}) {
        test::writeBytes(file(), header(count) + record("0501", 1, 1, ""));
        EXPECT_EQ(test::fatalCode([&] { load(); }), ErrorCode::SubscriptOutOfRange) << count;
    }
}

TEST_F(StoreLedger, ACountBeyondTheRecordsIsADamagedFile) {
    const std::string lines = record("0501", 1, 10, "a") + record("0502", 2, 20, "b");
    // Every counted record must be there in full. A count of 3 needs 50 + 3 * 50 = 200 bytes, but
    // two lines give 150. In the 128-byte block, 78 bytes follow the header: one record and 28
    // bytes over, too little for a count of 2.
    const std::string cases[] = {
        header(5) + lines + "0503\x03",                  // third record cut short
        header(3) + lines,                               // third record missing
        header(2) + std::string(kNewLedgerBytes - 50, '\0'),  // the new block holds one record
        header(1),
    };
    for (const std::string& bytes : cases) {
        test::writeBytes(file(), bytes);
        EXPECT_EQ(test::fatalCode([&] { load(); }), ErrorCode::InputPastEnd) << bytes.size();
        // Booking meets the same damage in the file and must stop before writing its record or a
        // new count.
        EXPECT_EQ(test::fatalCode([&] {
                      addLedgerLine(root(), 93, 5, ledger, LedgerLine{"0503", 1, 5, ""}, WriteFault{});
                  }),
                  ErrorCode::InputPastEnd);
        EXPECT_EQ(test::readBytes(file()), bytes) << "left as it was";
    }
}

// A file without its whole first record, or none at all, is a month without
// lines and gets that record, counting 0, as the old program left it.
TEST_F(StoreLedger, AFileTooShortForItsHeaderGetsOneCountingNothing) {
    for (const std::string& bytes : {std::string(), std::string("\0\0abc", 5)}) {
        test::writeBytes(file(), bytes);
        load();
        EXPECT_EQ(ledger.lineCount, 0);
        // Bytes already present are kept and zeros fill up to 50: the five-byte file keeps its abc
        // and gains 45 zeros, while the empty one becomes 50 zeros.
        std::string expected = bytes.size() < 2 ? std::string(2, '\0') : bytes;
        expected.resize(kLedgerRecordBytes, '\0');
        EXPECT_EQ(test::readBytes(file()), expected) << bytes.size();
    }
    fs::remove(file());
    load();
    EXPECT_EQ(test::readBytes(file()), std::string(kLedgerRecordBytes, '\0'));
}

TEST_F(StoreLedger, AOneByteFileIsACountCutShortAndStaysAsItIs) {
    // One byte is half of the two-byte count, so no count can be read from it. An empty file, by
    // contrast, is taken as a month without lines.
    test::writeBytes(file(), "y");
    EXPECT_EQ(test::fatalCode([&] { load(); }), ErrorCode::InputPastEnd);
    EXPECT_EQ(test::readBytes(file()), "y");
    EXPECT_EQ(test::fatalCode([&] { decodeLedgerFile("y"); }), ErrorCode::InputPastEnd) << "the tools' reader too";
}

TEST_F(StoreLedger, TheNewBlockHoldsTheFirstLine) {
    // One line booked into a new file stays inside its 128 bytes.
    std::string bytes = newLedgerFileText();
    putInt16(bytes, 0, 1);
    bytes.replace(50, 50, record("0517", 3, 1500, "rice"));
    test::writeBytes(file(), bytes);
    load();
    ASSERT_EQ(ledger.lineCount, 1);
    EXPECT_EQ(ledger.lines[1].amount, 1500);
    EXPECT_EQ(test::readBytes(file()), bytes);
}

TEST_F(StoreLedger, AFileLargerThanAnyLedgerIsRefused) {
    // Even 300 lines need just 301 * 50 = 15050 bytes. The count of 0 is valid, so the size alone
    // must cause the refusal.
    const std::string bytes = header(0) + std::string(70000, ' ');
    test::writeBytes(file(), bytes);
    EXPECT_EQ(test::fatalCode([&] { load(); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(test::readBytes(file()), bytes);
}

TEST_F(StoreLedger, BadItemInACountedRecordIsFatal) {
    std::string bad = record("0501", 1, 10, "a");
    putInt16(bad, 4, 300);
    test::writeBytes(file(), header(1) + bad);
    EXPECT_EQ(test::fatalCode([&] { load(); }), ErrorCode::SubscriptOutOfRange);
}

TEST_F(StoreLedger, MissingLedgerFileIsCreatedEmpty) {
    load();
    EXPECT_EQ(ledger.lineCount, 0);
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(memos.texts[31], std::string(70, ' '));
    // Year 94 has no folder, and that is an error rather than something to create on loading.
    EXPECT_EQ(test::fatalCode([&] { loadMonth(root(), 94, 5, ledger, memos, {}); }), ErrorCode::FileNotFound);
}

TEST_F(StoreLedger, AddingALineWritesItsRecordAndRaisesTheCount) {
    test::writeBytes(file(), newLedgerFileText());
    load();
    ASSERT_TRUE(addLedgerLine(root(), 93, 5, ledger, LedgerLine{"0517", 3, 1500, "rice"}, {}));
    EXPECT_EQ(ledger.lineCount, 1);
    std::string bytes = test::readBytes(file());
    ASSERT_EQ(bytes.size(), kNewLedgerBytes);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(50, 50), record("0517", 3, 1500, "rice"));

    // The first line fitted inside the 128-byte block. The second takes bytes 100 to 149, so the
    // file grows to 150.
    ASSERT_TRUE(addLedgerLine(root(), 93, 5, ledger, LedgerLine{"0518", 23, 200000, ""}, {}));
    bytes = test::readBytes(file());
    EXPECT_EQ(bytes.size(), 150u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
    // A separate ledger shows that the lines come from the file and not from what booking left in
    // memory.
    MonthLedger again;
    loadMonth(root(), 93, 5, again, memos, {});
    EXPECT_EQ(again.lineCount, 2);
    EXPECT_EQ(again.lines[2].amount, 200000);
}

TEST_F(StoreLedger, AFullMonthRefusesAnotherLine) {
    std::string bytes = header(kMaxLedgerLines);
    for (int i = 1; i <= kMaxLedgerLines; ++i) bytes += record("0501", 1, static_cast<float>(i), "");
    bytes += record("0599", 9, 9, "leftover");
    test::writeBytes(file(), bytes);
    load();
    ASSERT_EQ(ledger.lineCount, kMaxLedgerLines);
    // The note differs from the blank one on disk, so a refused booking that reloaded the month or
    // reused the last line would show.
    ledger.lines[300].note = "in memory";

    EXPECT_FALSE(addLedgerLine(root(), 93, 5, ledger, LedgerLine{"0502", 2, 5, "one too many"}, {}));
    EXPECT_EQ(ledger.lineCount, kMaxLedgerLines);
    EXPECT_EQ(ledger.lines[300].note, "in memory");
    EXPECT_EQ(test::readBytes(file()), bytes);
}

TEST_F(StoreLedger, AllLinesInOneReadMatchLineByLine) {
    // The H bytes fill the rest of the header and the leftover follows the third line; neither may
    // reach the result of readLines.
    test::writeBytes(file(), header(3, 'H') + record("0501", 1, 10, "a") + record("0502", 2, 20, "b") +
                                 record("0503", 3, 30, "c") + record("0599", 9, 9, "leftover"));
    const LedgerFile f = openMonthLedger(root(), 93, 5);
    ASSERT_EQ(f.lineCount(), 3);
    ledger.lines[4].note = "kept";
    f.readLines(ledger);
    ASSERT_EQ(ledger.lineCount, 3);
    for (int i = 1; i <= 3; ++i) {
        const LedgerLine one = f.readLine(i);
        EXPECT_EQ(ledger.lines[i].dateKey, one.dateKey) << i;
        EXPECT_EQ(ledger.lines[i].amount, one.amount) << i;
        EXPECT_EQ(ledger.lines[i].note, one.note) << i;
    }
    EXPECT_EQ(ledger.lines[4].note, "kept") << "lines past the count stay as they were";
}

TEST_F(StoreLedger, LineNumbersOutsideTheMonthAreRefused) {
    test::writeBytes(file(), header(0));
    const LedgerFile f = openMonthLedger(root(), 93, 5);
    EXPECT_EQ(test::fatalCode([&] { f.readLine(0); }), ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(test::fatalCode([&] { f.readLine(301); }), ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(test::fatalCode([&] { f.readLine(1); }), ErrorCode::InputPastEnd);
}

}  // namespace
}  // namespace mabu
