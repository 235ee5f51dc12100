/*
 * Opens month ledger files for checked reading, and writes them either whole or by adding one
 * record. Both ways of opening a file pass through checkedCount, which holds the stored count
 * against the file size before lines are read or written. Whole rewrites build the new bytes in
 * memory from the old content and hand them to a FileWriter. Adding a line instead writes and
 * syncs the record first, then the count, and changes the ledger in memory last.
 */
#include "store/records/ledger_file.h"

#include <utility>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/records/ledger_record.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

void checkLineNumber(int i) {
    if (i < 1 || i > kMaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
}

FileOffset recordOffset(int record) {
    return static_cast<FileOffset>(record - 1) * static_cast<FileOffset>(kLedgerRecordBytes);
}

// The count of an open ledger file, checked against its size.
int checkedCount(FileRef fd) {
    const std::size_t size = regularFileSize(fd);
    if (size > kMaxDataFileBytes) throw FatalError(ErrorCode::PathFileAccessError);
    return ledgerLineCount(readAt(fd, 0, kLedgerRecordBytes), size);
}

// Lines 1 to lineCount as they stand in memory.
std::vector<int> inMemoryOrder(const MonthLedger& ledger) {
    // Checked before the file is read or replaced; a negative count would otherwise pass as an
    // empty month and store count 0.
    if (ledger.lineCount < 0 || ledger.lineCount > kMaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
    std::vector<int> order;
    for (int i = 1; i <= ledger.lineCount; ++i) order.push_back(i);
    return order;
}

}  // namespace

LedgerLine LedgerFile::readLine(int i) const {
    checkLineNumber(i);
    const std::string record = readAt(fd_, recordOffset(i + 1), kLedgerRecordBytes);
    if (record.size() < kLedgerRecordBytes) throw FatalError(ErrorCode::InputPastEnd);
    return decodeLedgerRecord(record);
}

void LedgerFile::readLines(MonthLedger& ledger) const {
    const int count = lineCount_;
    if (count > 0) {
        const std::string records =
            readAt(fd_, recordOffset(2), kLedgerRecordBytes * static_cast<std::size_t>(count));
        // Tested before the loop so that a short read changes no line of the ledger.
        if (records.size() < kLedgerRecordBytes * static_cast<std::size_t>(count))
            throw FatalError(ErrorCode::InputPastEnd);
        const std::string_view bytes(records);
        for (int i = 1; i <= count; ++i)
            ledger.lines[static_cast<std::size_t>(i)] = decodeLedgerRecord(
                bytes.substr(static_cast<std::size_t>(i - 1) * kLedgerRecordBytes, kLedgerRecordBytes));
    }
    // Set last: if a record is refused midway, the earlier lines are already replaced but the
    // count is still the old one.
    ledger.lineCount = count;
}

LedgerFile openMonthLedger(const fs::path& root, int year, int month) {
    UniqueFd fd = openDataFile(ledgerPath(root, year, month));
    // The check only borrows fd, so it has to run before the move below.
    const int count = checkedCount(fd);
    return LedgerFile(std::move(fd), count);
}

std::string ledgerFileBytes(std::string content, const MonthLedger& ledger, const std::vector<int>& order) {
    const std::size_t needed = (order.size() + 1) * kLedgerRecordBytes;
    if (content.size() < needed) content.resize(needed, '\0');
    putInt16(content, 0, static_cast<std::int16_t>(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k)
        content.replace((k + 1) * kLedgerRecordBytes, kLedgerRecordBytes,
                        encodeLedgerRecord(ledger.lines[static_cast<std::size_t>(order[k])]));
    return content;
}

void writeMonthLedger(const fs::path& root, int year, int month, const MonthLedger& ledger,
                      const std::vector<int>& order, FileWriter& writer) {
    const fs::path path = ledgerPath(root, year, month);
    writer.replaceFile(path, ledgerFileBytes(readDataFileIfPresent(path).value_or(std::string{}), ledger, order));
}

std::string ledgerFileBytes(std::string oldBytes, const MonthLedger& ledger) {
    return ledgerFileBytes(std::move(oldBytes), ledger, inMemoryOrder(ledger));
}

void writeMonthLedger(const fs::path& root, int year, int month, const MonthLedger& ledger, FileWriter& writer) {
    writeMonthLedger(root, year, month, ledger, inMemoryOrder(ledger), writer);
}

bool addLedgerLine(const fs::path& root, int year, int month, MonthLedger& ledger, const LedgerLine& line,
                   WriteFault fault) {
    // Refuses a full month before ledgerPath is called; the overload below tests again because it
    // can be called on its own.
    if (ledger.lineCount < 0 || ledger.lineCount >= kMaxLedgerLines) return false;
    return addLedgerLine(ledgerPath(root, year, month), ledger, line, std::move(fault));
}

bool addLedgerLine(const fs::path& path, MonthLedger& ledger, const LedgerLine& line, WriteFault fault) {
    if (ledger.lineCount < 0 || ledger.lineCount >= kMaxLedgerLines) return false;
    const int newLine = ledger.lineCount + 1;
    // Encoded before the file is touched, so an item outside 0-28 throws without creating or
    // changing it.
    const std::string record = encodeLedgerRecord(line);

    FileWriter writer(std::move(fault));
    // Writing in place must reach this name only, never a link's other end.
    writer.standAlone(path);
    UniqueFd fd = writer.openForWrite(
        path, OpenFlags::ReadWrite | OpenFlags::Create | OpenFlags::NoFollow | OpenFlags::NonBlock);
    // A damaged count ends here, before anything is written.
    checkedCount(fd);
    // With 12 lines held, this fills record 14 while the count still says 12. Stopping before the
    // count is written leaves a record that readers pass over.
    writer.writeAt(fd, record, recordOffset(newLine + 1));
    writer.sync(fd);
    // Just the two count bytes are written; the rest of record 1 stays.
    std::string count(2, '\0');
    putInt16(count, 0, static_cast<std::int16_t>(newLine));
    writer.writeAt(fd, count, 0);
    writer.sync(fd);
    fd.close();

    // Memory follows the file, so a throw above leaves the ledger as it was.
    ledger.lines[static_cast<std::size_t>(newLine)] = line;
    ledger.lineCount = newLine;
    return true;
}

}  // namespace mabu
