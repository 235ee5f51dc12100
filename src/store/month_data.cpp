/*
 * Loads and saves a month as a whole, ledger and memos together. Loading goes through the open
 * ledger file and then the memos; saving writes the lines sorted by date key over the old file
 * bytes and leaves the ledger in memory in its own order. The ledger comes first both ways, so an
 * error there ends the call with the memos untouched.
 */
#include "store/month_data.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/fatal_error.h"
#include "store/data_paths.h"
#include "store/ledger_file.h"
#include "store/ledger_record.h"
#include "store/memo_file.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

void checkLineCount(int count) {
    if (count < 0 || count > MaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
}

// Tests b < a with the bytes as unsigned, so those from 0x80 up sort after ASCII even where char
// is signed.
bool keyGreater(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

const LedgerLine& line(const MonthLedger& ledger, int i) { return ledger.lines[static_cast<std::size_t>(i)]; }

}  // namespace

void loadMonth(const fs::path& root, int year, int month, MonthLedger& ledger, MonthMemos& memos,
               WriteFault fault) {
    LedgerFile file = openMonthLedger(root, year, month, ledger, fault);
    readLedgerLines(file, ledger);
    closeMonthLedger(file, ledger);
    memos = loadMemos(root, year, month);
}

std::vector<int> ledgerSortOrder(const MonthLedger& ledger) {
    checkLineCount(ledger.lineCount);
    const auto n = static_cast<std::size_t>(ledger.lineCount);
    std::vector<int> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<int>(k) + 1;
    // This exchange sort can reorder equal keys: keys B, B, A give the order 3, 2, 1, so a stable
    // sort would save such lines differently. Writing k + 1 < n keeps an empty ledger from
    // wrapping n - 1.
    for (std::size_t k = 0; k + 1 < n; ++k)
        for (std::size_t j = k + 1; j < n; ++j)
            if (keyGreater(line(ledger, order[k]).dateKey, line(ledger, order[j]).dateKey))
                std::swap(order[k], order[j]);
    return order;
}

void saveMonth(const fs::path& root, int year, int month, const MonthLedger& ledger, const MonthMemos& memos,
               WriteFault fault) {
    const std::vector<int> order = ledgerSortOrder(ledger);
    const fs::path path = ledgerPath(root, year, month);
    std::string content = readDataFileIfPresent(path).value_or(std::string{});
    // One extra record for the count: 3 lines need 200 bytes. A longer file keeps its length.
    const std::size_t needed = (order.size() + 1) * LedgerRecordBytes;
    if (content.size() < needed) content.resize(needed, '\0');
    putInt16(content, 0, static_cast<std::int16_t>(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k)
        content.replace((k + 1) * LedgerRecordBytes, LedgerRecordBytes, encodeLedgerRecord(line(ledger, order[k])));

    FileWriter writer(fault);
    writer.replaceFile(path, content);
    const fs::path memoFile = memoPath(root, year, month);
    writer.replaceFile(memoFile, memoFileText(memos, readDataFileIfPresent(memoFile).value_or(std::string{})));
}

}  // namespace mabu
