/*
 * Drives ledger entry from the main menu with scripted keys, then checks the result in the month
 * file's raw bytes, the in-memory household state and the drawn screen. A script walks through
 * item, amount and note, and a line counts as booked only once the note is ended with Return. The
 * ledger file changes at booking, while the actuals file follows on leaving the screen, so the
 * tests tell disk from memory. Tests that need earlier lines book them through the store before
 * the run.
 */
#include "entry/ledger_entry.h"

#include <gtest/gtest.h>

#include "home/amount_column.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "store/records/amount_files.h"
#include "support/drawn_text.h"
#include "support/household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Main menu item 1, then the input sub-menu's item 1.
const std::string kOpenLedgerEntry = "key return\nkey return\n";

LedgerLine line(const char* key, int item, float amount) { return {key, item, amount, std::string(40, ' ')}; }

TEST(EntryLedgerEntry, BooksALineOnDiskAndShowsTheDayTotal) {
    test::Household h(kOpenLedgerEntry + "key down 2\nkey return\ntype 1500\nkey return\ntype 米と味噌\nkey return\n");
    EXPECT_FALSE(h.run());
    const std::string file = test::readBytes(h.area() / "mdat05");
    EXPECT_EQ(file.substr(0, 2), std::string("\x01\x00", 2)) << "header count 1";
    const std::string record = file.substr(50, 50);
    EXPECT_EQ(record.substr(0, 4), "0517");
    EXPECT_EQ(record.substr(4, 2), std::string("\x03\x00", 2));
    // The amount is a Microsoft Binary Format single, low byte first: exponent 0x8b is 139, less
    // 129 gives 2^10, and mantissa 0x3b8000 gives 1.46484375, so 1.46484375 * 1024 = 1500.
    EXPECT_EQ(record.substr(6, 4), std::string("\x00\x80\x3b\x8b", 4));
    std::string note = sjis("米と味噌");
    // Padding counts bytes after conversion: four double-byte characters take 8, leaving 32
    // spaces.
    note.resize(40, ' ');
    EXPECT_EQ(record.substr(10, 40), note);
    EXPECT_EQ(loadActuals(h.folder.path(), 93).amounts[3][5], 0) << "actuals reach the file on leaving";
    EXPECT_EQ(h.state->household.actuals.amounts[3][5], 1500);
    EXPECT_EQ(h.row(5).substr(19, 7), "   1500");
    EXPECT_TRUE(test::drawnText(h.machine, 552, 269, balanceText(-1500), 15));
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→↑↓]キーで科目")) << "back to item choice";
    EXPECT_EQ(h.machine.events.str(), "beep\nime on\nime off\n");
}

TEST(EntryLedgerEntry, LeavingWritesTheActualsAndReturnsToItsMenuItem) {
    test::Household h(kOpenLedgerEntry + "key down 2\nkey return\ntype 1500\nkey return\ntype a\nkey return\nkey esc\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(loadActuals(h.folder.path(), 93).amounts[3][5], 1500);
    EXPECT_EQ(h.state->menuSelection, 1);
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→]キ－で処理項目"));
}

// The item stays 1 here because no script moves down, hence the check of amounts[1][5].
TEST(EntryLedgerEntry, AbandonedLinesWriteNothing) {
    const char* cases[] = {
        "key return\ntype 1500\nkey return\ntype 米\nkey esc\n",  // escape in the note
        "key return\nkey return\n",                              // an amount of 0
        "key return\nkey esc\n",                                 // escape with nothing typed
    };
    for (const char* keys : cases) {
        test::Household h(kOpenLedgerEntry + keys);
        EXPECT_FALSE(h.run());
        EXPECT_EQ(test::readBytes(h.area() / "mdat05").substr(0, 2), std::string(2, '\0')) << keys;
        EXPECT_EQ(h.state->household.ledger.lineCount, 0) << keys;
        EXPECT_EQ(h.state->household.actuals.amounts[1][5], 0) << keys;
        EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→↑↓]キーで科目")) << keys;
    }
}

// Escape abandons the line only while no amount is typed; after 250 it ends the field as Return
// would.
TEST(EntryLedgerEntry, EscapeInTheAmountGoesOnToTheNote) {
    test::Household h(kOpenLedgerEntry + "key return\ntype 250\nkey esc\nkey return\n");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.state->household.ledger.lineCount, 1);
    EXPECT_EQ(h.state->household.ledger.lines[1].amount, 250);
    EXPECT_EQ(h.state->household.ledger.lines[1].note, std::string(40, ' ')) << "the default note comes back empty";
}

TEST(EntryLedgerEntry, TheNewLineStandsBelowTheLatestLines) {
    struct Case {
        int lines;
        // Rows 3 to 8 hold up to six earlier lines, so the new line moves down to row 9 and stays
        // there: with 40 lines booked, 35 to 40 are listed and 41 is entered below them.
        int row;
        // 0 means that no earlier line is listed, which skips the check of row 3.
        int firstListed;
    };
    for (const Case c : {Case{0, 3, 0}, {5, 8, 1}, {6, 9, 1}, {40, 9, 35}}) {
        test::Household h(kOpenLedgerEntry + "key return\n");
        h.book(93, 5, {});
        MonthLedger ledger;
        for (int i = 0; i < c.lines; ++i)
            ASSERT_TRUE(addLedgerLine(h.folder.path(), 93, 5, ledger, line("0501", 2, 10.0f + i), {}));
        EXPECT_FALSE(h.run());
        const std::string newRow = h.row(c.row);
        EXPECT_EQ(newRow.substr(2, 3), std::to_string(c.lines + 1).insert(0, 3 - std::to_string(c.lines + 1).size(), ' '))
            << c.lines;
        EXPECT_EQ(newRow.substr(8, 5), "05/17") << c.lines;
        // Text rows are 20 pixels high and count from 1, so this samples mid-row: row 9 gives y =
        // 170.
        EXPECT_EQ(h.machine.pixel(100, 20 * (c.row - 1) + 10), 9) << "entry bar, " << c.lines;
        if (c.firstListed) {
            EXPECT_EQ(std::stoi(h.row(3).substr(2, 3)), c.firstListed) << c.lines;
            EXPECT_EQ(h.row(3).substr(8, 5), "05/01");
        }
        EXPECT_EQ(h.row(c.row + 1), std::string(80, ' ')) << "blank below, " << c.lines;
    }
}

TEST(EntryLedgerEntry, AFullMonthRefusesANewLine) {
    test::Household h(kOpenLedgerEntry + "key return\n");
    h.book(93, 5, {});
    MonthLedger ledger;
    for (int i = 0; i < kMaxLedgerLines; ++i)
        ASSERT_TRUE(addLedgerLine(h.folder.path(), 93, 5, ledger, line("0501", 2, 1), {}));
    // Taken after filling the month and before the run, so the final comparison catches a change
    // to any byte, not just to the line count.
    const std::string before = test::readBytes(h.area() / "mdat05");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_NE(h.row(20).find(sjis("一杯")), std::string::npos);
    EXPECT_EQ(h.row(16).substr(58, 20), sjis("[←→↑↓]キーで科目")) << "still choosing an item";
    EXPECT_EQ(test::readBytes(h.area() / "mdat05"), before);
}

}  // namespace
}  // namespace mabu
