#pragma once
// The working month's ledger file, open from openMonthLedger to
// closeMonthLedger. Line writes are record writes in place.
#include <filesystem>
#include <string>
#include <utility>

#include "store/file_io.h"
#include "store/tables.h"

namespace mabu {

class LedgerFile {
public:
    LedgerFile(UniqueFd fd, WriteFault fault, std::string headerRest)
        : fd_(std::move(fd)), writer_(fault), headerRest_(std::move(headerRest)) {}

    // Line i (1-300) from record i + 1; a record not wholly in the file is
    // FatalError(InputPastEnd).
    LedgerLine readLine(int i) const;
    // Lines 1 to count into the ledger with one read of the file.
    void readLines(int count, MonthLedger& ledger) const;
    void writeLine(int i, const LedgerLine& line);
    // Stores the count in record 1 and closes the file.
    void close(int lineCount);

private:
    UniqueFd fd_;
    FileWriter writer_;
    std::string headerRest_;  // bytes 2-49 of record 1, written back as found
};

// Opens (creating it empty if absent) and sets ledger.lineCount from the
// header. A count below 0 or above 300 is FatalError(SubscriptOutOfRange),
// a count beyond the records the file holds FatalError(InputPastEnd), and
// anything but a regular file of at most MaxDataFileBytes
// FatalError(PathFileAccessError); the file is not touched then.
LedgerFile openMonthLedger(const std::filesystem::path& root, int year, int month, MonthLedger& ledger,
                           WriteFault fault);
void readLedgerLine(const LedgerFile& file, MonthLedger& ledger, int i);
// Lines 1 to lineCount, as readLedgerLine for each would read them.
void readLedgerLines(const LedgerFile& file, MonthLedger& ledger);
void writeLedgerLine(LedgerFile& file, const MonthLedger& ledger, int i);
void closeMonthLedger(LedgerFile& file, const MonthLedger& ledger);

// Books one line: open, write it as line lineCount + 1, raise the count,
// close. A month that already holds 300 lines is refused (false) and neither
// memory nor file is touched.
bool addLedgerLine(const std::filesystem::path& root, int year, int month, MonthLedger& ledger,
                   const LedgerLine& line, WriteFault fault);

}  // namespace mabu
