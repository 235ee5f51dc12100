#pragma once
// Loading and saving the working month: its ledger and its memos.
#include <filesystem>
#include <vector>

#include "store/files/file_io.h"
#include "store/records/tables.h"

namespace mabu {

// Reads lines 1 to lineCount (lines beyond keep what they held), then the
// memos. Nothing is written but a missing file or a ledger without its
// first record.
void loadMonth(const std::filesystem::path& root, int year, int month, MonthLedger& ledger, MonthMemos& memos,
               WriteFault fault);

// Rewrites the ledger file sorted by date key (ledgerSortOrder), keeping the
// file's length and its records beyond the count, then the memo file. The
// lines in memory keep their order.
void saveMonth(const std::filesystem::path& root, int year, int month, const MonthLedger& ledger,
               const MonthMemos& memos, WriteFault fault);

// Line numbers 1 to lineCount in date-key order as the exchange sort of the
// old program leaves them: for k < j, lines k and j are swapped whenever the
// key at k is greater (bytes compared unsigned). Not stable: lines of one day
// may change their relative order, and the printed ledger relies on exactly
// this order. A count outside 0-300 is FatalError(SubscriptOutOfRange).
std::vector<int> ledgerSortOrder(const MonthLedger& ledger);

}  // namespace mabu
