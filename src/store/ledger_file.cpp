/*
 * Reads and writes one month's ledger file in place as fixed-size records. Record 1 starts with
 * the line count and line i sits in record i + 1, so offsets are computed and nothing is searched.
 * openMonthLedger has to come first: it checks the stored count, sets ledger.lineCount and keeps
 * the rest of record 1 for later. Line reads and writes then share that one descriptor, and
 * closing writes the count and the kept bytes back. addLedgerLine runs the whole sequence for one
 * new line.
 */
#include "store/ledger_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fatal_error.h"
#include "store/data_paths.h"
#include "store/file_error.h"
#include "store/ledger_record.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

void checkLineNumber(int i) {
    if (i < 1 || i > MaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
}

off_t recordOffset(int record) { return static_cast<off_t>(record - 1) * static_cast<off_t>(LedgerRecordBytes); }

// Reads up to `records` records; fewer bytes when the file ends inside them.
std::string readRecord(int fd, int record, int records = 1) {
    std::string bytes(LedgerRecordBytes * static_cast<std::size_t>(records), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        // pread may deliver less than asked, so each pass goes on at byte got.
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, recordOffset(record) + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(errno);
        }
        // End of file: the string is cut to what arrived, and callers tell a short record by its
        // size.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

LedgerLine LedgerFile::readLine(int i) const {
    checkLineNumber(i);
    const std::string record = readRecord(fd_.get(), i + 1);
    if (record.size() < LedgerRecordBytes) throw FatalError(ErrorCode::InputPastEnd);
    return decodeLedgerRecord(record);
}

void LedgerFile::readLines(int count, MonthLedger& ledger) const {
    // An empty month returns here, since checkLineNumber would refuse 0.
    if (count < 1) return;
    checkLineNumber(count);
    const std::string records = readRecord(fd_.get(), 2, count);
    const std::string_view bytes(records);
    for (int i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1) * LedgerRecordBytes;
        if (at + LedgerRecordBytes > bytes.size()) throw FatalError(ErrorCode::InputPastEnd);
        ledger.lines[static_cast<std::size_t>(i)] = decodeLedgerRecord(bytes.substr(at, LedgerRecordBytes));
    }
}

void LedgerFile::writeLine(int i, const LedgerLine& line) {
    checkLineNumber(i);
    writer_.writeAt(fd_.get(), encodeLedgerRecord(line), recordOffset(i + 1));
}

void LedgerFile::close(int lineCount) {
    if (lineCount < 0 || lineCount > MaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
    std::string header(2, '\0');
    putInt16(header, 0, static_cast<std::int16_t>(lineCount));
    header += headerRest_;
    writer_.writeAt(fd_.get(), header, 0);
    fd_.close();
}

LedgerFile openMonthLedger(const fs::path& root, int year, int month, MonthLedger& ledger, WriteFault fault) {
    UniqueFd fd = openDataFile(ledgerPath(root, year, month), O_RDWR | O_CREAT);
    const std::size_t size = regularFileSize(fd.get());
    if (size > MaxDataFileBytes) throw FatalError(ErrorCode::PathFileAccessError);

    std::string header = readRecord(fd.get(), 1);
    // A damaged count ends here, before anything is written back.
    ledger.lineCount = ledgerLineCount(header, size);

    // A new file gives no header bytes; without the padding substr(2) would throw, with it the
    // kept rest becomes 48 zero bytes.
    header.resize(LedgerRecordBytes, '\0');
    return LedgerFile(std::move(fd), fault, header.substr(2));
}

void readLedgerLine(const LedgerFile& file, MonthLedger& ledger, int i) {
    checkLineNumber(i);
    ledger.lines[static_cast<std::size_t>(i)] = file.readLine(i);
}

void readLedgerLines(const LedgerFile& file, MonthLedger& ledger) { file.readLines(ledger.lineCount, ledger); }

void writeLedgerLine(LedgerFile& file, const MonthLedger& ledger, int i) {
    // Needed before the call, as ledger.lines is indexed before writeLine can check i.
    checkLineNumber(i);
    file.writeLine(i, ledger.lines[static_cast<std::size_t>(i)]);
}

void closeMonthLedger(LedgerFile& file, const MonthLedger& ledger) { file.close(ledger.lineCount); }

bool addLedgerLine(const fs::path& root, int year, int month, MonthLedger& ledger, const LedgerLine& line,
                   WriteFault fault) {
    if (ledger.lineCount < 0 || ledger.lineCount >= MaxLedgerLines) return false;
    // Taken from the count in memory before openMonthLedger replaces ledger.lineCount with the
    // file's. With 12 lines, the new one is 13 and goes to record 14 at byte 650.
    const int newLine = ledger.lineCount + 1;
    LedgerFile file = openMonthLedger(root, year, month, ledger, fault);
    ledger.lines[static_cast<std::size_t>(newLine)] = line;
    writeLedgerLine(file, ledger, newLine);
    ledger.lineCount = newLine;
    closeMonthLedger(file, ledger);
    return true;
}

}  // namespace mabu
