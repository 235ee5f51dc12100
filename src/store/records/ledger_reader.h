#pragma once
// A household's ledger files read without ever writing to them, for
// programs that look at the data while the account book may be running.
#include <filesystem>
#include <string_view>
#include <vector>

#include "store/records/tables.h"

namespace mabu {

// Lines 1 to lineCount of a ledger file's bytes, by the same rules as
// openMonthLedger and LedgerFile::readLines: a count outside 0-300 or an
// item outside 0-28 is FatalError(SubscriptOutOfRange), and a count beyond
// the whole records the file holds is a damaged file,
// FatalError(InputPastEnd).
std::vector<LedgerLine> decodeLedgerFile(std::string_view bytes);

// The lines of one month; a missing ledger file is a month without lines.
std::vector<LedgerLine> readLedgerLines(const std::filesystem::path& root, int year, int month);

// The years (0-99) that have a year folder "MABnn" (in any case), oldest
// first: 90-99 are the 1990s and come before 00-89. Other entries (such as
// backups/) are no data. Two folders of one year are NameClashError.
std::vector<int> yearFolders(const std::filesystem::path& root);

// The calendar year of a two-digit year: 90-99 -> 1990s, 00-89 -> 2000s.
constexpr int fullYear(int year) { return year >= 90 ? 1900 + year : 2000 + year; }

}  // namespace mabu
