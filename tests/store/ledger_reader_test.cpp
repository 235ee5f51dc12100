/*
 * Holds the read-only ledger reader to the same results as the account book's own LedgerFile,
 * without letting it create or change a file. The first test runs both over the same bytes and
 * compares lines or failures; others cover damaged input passed straight to decodeLedgerFile.
 * Folder tests check which names count as years and how two-digit years are ordered. The last test
 * reads a month repeatedly while another thread removes and books lines in it.
 */
#include "store/records/ledger_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "store/files/data_paths.h"
#include "store/household/household.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/household/year_area.h"
#include "store_test_support.h"
#include "support/under_wine.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// The X bytes after the count make sure that a reader taking more than two bytes of the header
// would be noticed.
std::string header(int count) {
    std::string h(kLedgerRecordBytes, 'X');
    putInt16(h, 0, static_cast<std::int16_t>(count));
    return h;
}

std::string record(const char* key, int item, float amount) {
    return encodeLedgerRecord(LedgerLine{key, item, amount, "note"});
}

// The read-only reader gives what the account book itself reads.
TEST(StoreLedgerReader, ReadsAsTheAccountBookDoes) {
    // The later date comes first on purpose: both readers must keep file order, since the
    // comparison goes by position.
    const std::string two = record("0512", 3, 1500) + record("0501", 24, 250000);
    struct File {
        const char* name;
        std::string bytes;
        bool damaged = false;  // both readers end with ERR=62
    };
    // The damaged cases fall short by different amounts: a count of 5 needs 300 bytes and has 150,
    // and a count of 2 needs 150 and has 120.
    const File files[] = {
        {"new empty block", std::string(kNewLedgerBytes, '\0')},
        {"empty file", ""},
        {"leftover records", header(1) + two},
        {"count beyond the records", header(5) + two, true},
        {"last record cut short", header(2) + two.substr(0, kLedgerRecordBytes + 20), true},
    };
    for (const auto& [name, bytes, damaged] : files) {
        test::TempFolder folder;
        fs::create_directory(yearDirPath(folder.path(), 93));
        test::writeBytes(ledgerPath(folder.path(), 93, 5), bytes);
        if (damaged) {
            const fs::path root = folder.path();
            EXPECT_EQ(test::fatalCode([&] { readLedgerLines(root, 93, 5); }), ErrorCode::InputPastEnd) << name;
            EXPECT_EQ(test::fatalCode([&] { openMonthLedger(root, 93, 5); }), ErrorCode::InputPastEnd) << name;
            EXPECT_EQ(test::readBytes(ledgerPath(root, 93, 5)), bytes) << name;
            continue;
        }
        const std::vector<LedgerLine> read = readLedgerLines(folder.path(), 93, 5);
        // Compared before openMonthLedger touches the same file, so a changed byte can come from
        // the reader alone.
        EXPECT_EQ(test::readBytes(ledgerPath(folder.path(), 93, 5)), bytes) << name;

        LedgerFile file = openMonthLedger(folder.path(), 93, 5);
        ASSERT_EQ(static_cast<int>(read.size()), file.lineCount()) << name;
        // Ledger lines are numbered from 1 while the vector starts at 0, hence the i - 1. The size
        // assertion above keeps that index within range.
        for (int i = 1; i <= file.lineCount(); ++i) {
            const LedgerLine expected = file.readLine(i);
            EXPECT_EQ(read[static_cast<std::size_t>(i - 1)].dateKey, expected.dateKey) << name;
            EXPECT_EQ(read[static_cast<std::size_t>(i - 1)].item, expected.item) << name;
            EXPECT_EQ(read[static_cast<std::size_t>(i - 1)].amount, expected.amount) << name;
            EXPECT_EQ(read[static_cast<std::size_t>(i - 1)].note, expected.note) << name;
        }
    }
}

TEST(StoreLedgerReader, MissingFileIsAMonthWithoutLinesAndStaysMissing) {
    test::TempFolder folder;
    fs::create_directory(yearDirPath(folder.path(), 93));
    // Unlike loadMonth, which creates a missing ledger, this reader must leave the folder as it
    // found it.
    EXPECT_TRUE(readLedgerLines(folder.path(), 93, 7).empty());
    EXPECT_FALSE(fs::exists(ledgerPath(folder.path(), 93, 7)));
}

TEST(StoreLedgerReader, DamagedCountOrItemIsFatal) {
    // One record cannot satisfy a count of 301, yet the error is the subscript one: the range
    // check comes before the length check.
    EXPECT_EQ(test::fatalCode([] { decodeLedgerFile(header(301) + record("0101", 1, 1)); }),
              ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(test::fatalCode([] { decodeLedgerFile(header(-1)); }), ErrorCode::SubscriptOutOfRange);
    std::string badItem = header(1) + record("0101", 1, 1);
    // Byte 54 is the item of the first line: 50 bytes of header, then 4 of date key.
    putInt16(badItem, kLedgerRecordBytes + 4, 29);
    EXPECT_EQ(test::fatalCode([&] { decodeLedgerFile(badItem); }), ErrorCode::SubscriptOutOfRange);
}

TEST(StoreLedgerReader, YearFoldersOldestFirst) {
    test::TempFolder folder;
    // A year folder is MAB in either case plus exactly two digits. MAB7, MABxx and MAB123 fail
    // that, and MAB42 below has a fitting name but is a plain file.
    for (const char* name : {"MAB05", "MAB99", "MAB00", "MAB90", "MAB89", "MAB7", "MABxx", "mab93", "MAB123", "backups"})
        fs::create_directory(folder.path() / name);
    test::writeBytes(folder.path() / "MAB42", "a file, not a folder");
    EXPECT_EQ(yearFolders(folder.path()), (std::vector<int>{90, 93, 99, 0, 5, 89}));
}

TEST(StoreLedgerReader, TwoFoldersOfOneYearAreRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::TempFolder folder;
    fs::create_directory(folder.path() / "MAB93");
    fs::create_directory(folder.path() / "Mab93");
    try {
        yearFolders(folder.path());
        ADD_FAILURE() << "no clash reported";
    } catch (const NameClashError& e) {
        EXPECT_NE(e.message().find("MAB93"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("Mab93"), std::string::npos) << e.message();
    }
}

TEST(StoreLedgerReader, FullYear) {
    // The century turns at 90: 90 to 99 add 1900, 0 to 89 add 2000. That is why yearFolders puts
    // 99 before 0.
    EXPECT_EQ(fullYear(90), 1990);
    EXPECT_EQ(fullYear(99), 1999);
    EXPECT_EQ(fullYear(0), 2000);
    EXPECT_EQ(fullYear(89), 2089);
}

// The export's reader in a loop beside a household that cancels and books:
// every read is the month before or after a change, never a line twice.
TEST(StoreLedgerReader, AReaderBesideCancellationsNeverSeesALineTwice) {
    if (test::underWine())
        GTEST_SKIP() << "Wine cannot replace a file that another handle holds open; Windows 10 does, by handle";
    test::TempFolder folder;
    const fs::path root = folder.path();
    struct Silent : YearAreaPrompt {
        bool confirmCreate(int) override { return true; }
        void showCreating() override {}
    } prompt;
    ensureYearDataArea(root, 93, true, prompt, {});
    Household household(root);
    // The date picks the year and month to work on, so it is set before the tables and the month
    // are loaded.
    household.date = WorkingDate{93, 5, 17};
    household.loadYearTables();
    household.loadWorkingMonth();
    int next = 0;
    // The running number gives every line its own note, so a set of notes smaller than the list of
    // lines means a repeated line.
    const auto book = [&] { household.book(LedgerLine{"0517", 1, 1, "line " + std::to_string(++next)}); };
    for (int i = 0; i < 12; ++i) book();

    std::atomic<bool> done{false};
    std::string writerFailure;
    std::thread writer([&] {
        // An exception leaving a thread function would end the whole program, so the message is
        // kept and checked after the join.
        try {
            for (int round = 0; round < 150; ++round) {
                household.removeLine(round % 3 == 0 ? 1 : round % 3 == 1 ? household.ledger.lineCount / 2 : household.ledger.lineCount);
                book();
            }
        } catch (const FatalError& e) {
            writerFailure = e.message();
        }
        done = true;
    });
    int reads = 0;
    // The second condition guarantees at least one read even if the writer finishes first.
    while (!done || reads == 0) {
        const std::vector<LedgerLine> lines = readLedgerLines(root, 93, 5);
        std::set<std::string> notes;
        for (const LedgerLine& line : lines) notes.insert(line.note);
        ASSERT_EQ(notes.size(), lines.size()) << "a line read twice, read " << reads;
        ASSERT_GE(lines.size(), 11u);
        ++reads;
    }
    // Joining first makes the plain string writerFailure readable here without a race.
    writer.join();
    EXPECT_EQ(writerFailure, "");
    RecordProperty("reads", reads);
}

}  // namespace
}  // namespace mabu
