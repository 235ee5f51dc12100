/*
 * Reads a month's ledger and memos into the caller's tables and writes them back. Loading first
 * repairs a ledger that is missing or shorter than one record, so that the read after it finds a
 * first record. Saving leaves the lines in memory as they stand and passes on a list of line
 * numbers, sorted by date key, for the ledger to be written by.
 */
#include "store/household/month_data.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "base/fatal_error.h"
#include "platform/files.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

void checkLineCount(int count) {
    if (count < 0 || count > kMaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
}

bool keyGreater(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

const LedgerLine& line(const MonthLedger& ledger, int i) { return ledger.lines[static_cast<std::size_t>(i)]; }

}  // namespace

void loadMonth(const fs::path& root, int year, int month, MonthLedger& ledger, MonthMemos& memos,
               WriteFault fault) {
    const fs::path path = ledgerPath(root, year, month);
    // A missing ledger, or one too short for its first record, gets that
    // record (count 0) as the old program's open and close gave it.
    sys::FileInfo info;
    const int missing = sys::pathInfo(path, true, info);
    // pathInfo gives 0 or an errno value. Any error but ENOENT, and any entry that is not a
    // regular file, skips the repair and is left to the read below.
    if (missing == 0 ? info.kind == sys::FileKind::Regular && info.size < kLedgerRecordBytes : missing == ENOENT) {
        std::string content = readDataFileIfPresent(path).value_or(std::string{});
        // A damaged count is refused first; a file too short to hold one
        // counts none, and says so from now on.
        const int count = ledgerLineCount(content, content.size());
        content.resize(kLedgerRecordBytes, '\0');
        putInt16(content, 0, static_cast<std::int16_t>(count));
        FileWriter(fault).replaceFile(path, content);
    }
    openMonthLedger(root, year, month).readLines(ledger);
    memos = loadMemos(root, year, month, std::move(fault));
}

std::vector<int> ledgerSortOrder(const MonthLedger& ledger) {
    checkLineCount(ledger.lineCount);
    const auto n = static_cast<std::size_t>(ledger.lineCount);
    std::vector<int> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<int>(k) + 1;
    // Writing k + 1 < n keeps an empty ledger out of the loop, where n - 1 would wrap. Keys 0502,
    // 0502, 0501 start as 1, 2, 3; the first pass swaps 1 with 3 and the result is 3, 2, 1, so the
    // two equal lines have changed places.
    for (std::size_t k = 0; k + 1 < n; ++k)
        for (std::size_t j = k + 1; j < n; ++j)
            if (keyGreater(line(ledger, order[k]).dateKey, line(ledger, order[j]).dateKey))
                std::swap(order[k], order[j]);
    return order;
}

void saveMonth(const fs::path& root, int year, int month, const MonthLedger& ledger, const MonthMemos& memos,
               WriteFault fault) {
    FileWriter writer(std::move(fault));
    // The order is worked out before the call, so a bad count throws before either file is
    // touched.
    writeMonthLedger(root, year, month, ledger, ledgerSortOrder(ledger), writer);
    writer.replaceFile(memoPath(root, year, month), memoFileText(memos));
}

}  // namespace mabu
