// The month ledger reader on any bytes. A refused file is left byte for byte
// as it was; a file it takes is saved sorted and reads back as the same lines.
#include "fuzz_household.h"
#include "store/files/data_paths.h"
#include "store/records/memo_file.h"
#include "store/household/month_data.h"
#include "store/household/totals.h"
#include "store/household/year_area.h"

// Writes the input as the ledger of month 5 of year 93, loads it and runs the month and day totals
// over it. If one of these throws FatalError, the file must still hold the bytes it had before the
// load. Otherwise the ledger is saved, loaded again and compared with the first one line by line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    const auto file = ledgerPath(root, 93, 5);
    fuzz::writeBytes(file, data, size);
    const std::string before = fuzz::readBytes(file);

    MonthLedger ledger;
    MonthMemos memos;
    try {
        loadMonth(root, 93, 5, ledger, memos, {});
        ActualsTable actuals;
        recomputeMonthActuals(ledger, 5, actuals);
        computeDayItemTotals(ledger, 5, 17);
    } catch (const FatalError&) {
        fuzz::check(fuzz::readBytes(file) == before);
        return 0;
    }
    fuzz::check(size <= kMaxDataFileBytes && ledger.lineCount >= 0 && ledger.lineCount <= kMaxLedgerLines);

    saveMonth(root, 93, 5, ledger, memos, WriteFault{});
    const std::vector<int> order = ledgerSortOrder(ledger);
    MonthLedger back;
    loadMonth(root, 93, 5, back, memos, {});
    fuzz::check(back.lineCount == ledger.lineCount);
    for (int k = 1; k <= back.lineCount; ++k) {
        // order counts from 0 and the lines from 1, so order[k - 1] names the line that must come
        // back at place k.
        const LedgerLine& a = ledger.lines[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])];
        const LedgerLine& b = back.lines[static_cast<std::size_t>(k)];
        fuzz::check(a.dateKey == b.dateKey && a.item == b.item && a.amount == b.amount && a.note == b.note);
    }
    const std::string after = fuzz::readBytes(file);
    // One 50-byte record more than there are lines, and saving must not shorten the file: with 3
    // lines, 120 bytes grow to 200 and 500 stay 500.
    fuzz::check(after.size() == std::max(before.size(), (static_cast<std::size_t>(ledger.lineCount) + 1) * 50));
    return 0;
}
