// Ending the program at any key read of a booking keeps the files whole:
// a line is either booked complete or not at all, and the actuals agree.
#include <gtest/gtest.h>

#include <deque>

#include "app/start_up.h"
#include "platform/keys.h"
#include "store/records/amount_files.h"
#include "store/household/month_data.h"
#include "support/key_runs.h"

namespace mabu {
namespace {

TEST(EntryLedgerEntryQuit, EndedAtEveryKeyReadOfABookingLeavesNoPartLine) {
    // Main menu, input menu, ledger entry, item 3, amount, note, escape.
    const std::deque<std::string> booking = {
        keys::kReturn, keys::kReturn, keys::kDown, keys::kDown, keys::kReturn, "1", "5", keys::kReturn,
        "a",           keys::kReturn, keys::kEscape};
    constexpr int kNoteReturn = 10;  // keys used once the line is booked
    test::endAtEveryKeyRead(booking, [](test::Household&) {}, [](test::Household& h, int keysUsed, int read) {
        MonthLedger ledger;
        MonthMemos memos;
        loadMonth(h.folder.path(), 93, 5, ledger, memos, {});
        const bool booked = keysUsed >= kNoteReturn;
        ASSERT_EQ(ledger.lineCount, booked ? 1 : 0) << "ended at key read " << read;
        if (booked) {
            EXPECT_EQ(ledger.lines[1].item, 3);
            EXPECT_EQ(ledger.lines[1].amount, 15);
            EXPECT_EQ(ledger.lines[1].note, "a" + std::string(39, ' '));
        }
        EXPECT_EQ(loadActuals(h.folder.path(), 93).amounts[3][5], booked ? 15 : 0)
            << "the actuals file follows the ledger, ended at key read " << read;
    });
}

}  // namespace
}  // namespace mabu
