#pragma once
// A month ledger file. Booking appends a record in place; every other change
// of the month's lines rewrites the file whole (FileWriter::replaceFile), so
// that a reader or a crash sees the old month or the new one, never a mix.
#include <filesystem>
#include <string>
#include <vector>

#include "store/files/file_io.h"
#include "store/records/tables.h"

namespace mabu {

// A ledger file open for reading, with its count checked.
class LedgerFile {
public:
    LedgerFile(UniqueFd fd, int lineCount) : fd_(std::move(fd)), lineCount_(lineCount) {}

    // The count of the file's first record.
    int lineCount() const { return lineCount_; }
    // Line i (1-300) from record i + 1; a record not wholly in the file is
    // FatalError(InputPastEnd).
    LedgerLine readLine(int i) const;
    // Lines 1 to lineCount into the ledger, and its count, with one read of
    // the file; lines beyond the count keep what they held.
    void readLines(MonthLedger& ledger) const;

private:
    UniqueFd fd_;
    int lineCount_;
};

// Opens the month's ledger file for reading. A count below 0 or above 300
// is FatalError(SubscriptOutOfRange), a count beyond the records the file
// holds FatalError(InputPastEnd), a missing file FatalError(FileNotFound)
// and anything but a regular file of at most kMaxDataFileBytes
// FatalError(PathFileAccessError).
LedgerFile openMonthLedger(const std::filesystem::path& root, int year, int month);

// The file's new bytes: the count and lines `order` of the ledger (in that
// order) over the old bytes, whose length and records beyond the count stay.
std::string ledgerFileBytes(std::string oldBytes, const MonthLedger& ledger, const std::vector<int>& order);
// The same with lines 1 to lineCount as they stand in memory.
std::string ledgerFileBytes(std::string oldBytes, const MonthLedger& ledger);
// Rewrites the month's ledger file whole with ledgerFileBytes: in `order`,
// or as the lines stand in memory.
void writeMonthLedger(const std::filesystem::path& root, int year, int month, const MonthLedger& ledger,
                      const std::vector<int>& order, FileWriter& writer);
void writeMonthLedger(const std::filesystem::path& root, int year, int month, const MonthLedger& ledger,
                      FileWriter& writer);

// Books one line: written as record lineCount + 2 and flushed, then the
// count raised and flushed, so that a confirmed line is on disk and a count
// never runs ahead of its records. A file shared with another name (a link)
// is first made one of its own (FileWriter::standAlone). A month that
// already holds 300 lines is refused (false) and neither memory nor file is
// touched.
bool addLedgerLine(const std::filesystem::path& root, int year, int month, MonthLedger& ledger,
                   const LedgerLine& line, WriteFault fault);
// The same on the month's file found beforehand (ledgerPath).
bool addLedgerLine(const std::filesystem::path& file, MonthLedger& ledger, const LedgerLine& line,
                   WriteFault fault);

}  // namespace mabu
