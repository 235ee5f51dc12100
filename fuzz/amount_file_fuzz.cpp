// The budget and actuals reader on any bytes. A file it takes is written
// back without INF or NAN, reads again, and keeps every whole amount.
#include <cmath>

#include "fuzz_household.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    fuzz::writeBytes(budgetPath(root, 93), data, size);
    AmountTable table;
    try {
        table = loadBudgets(root, 93);
    } catch (const FatalError&) {
        return 0;
    }
    const std::string text = amountFileText(table);
    fuzz::check(text.find("INF") == std::string::npos && text.find("NAN") == std::string::npos);
    const AmountTable back = parseAmountFile(text);
    for (int item = 1; item <= kItemCount; ++item)
        for (int month = 1; month <= kMonthCount; ++month) {
            const double v = table.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)];
            const double w = back.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)];
            fuzz::check(std::isfinite(v) && std::isfinite(w));
            if (v == std::nearbyint(v) && std::fabs(v) < 1e16) fuzz::check(v == w);
        }
    return 0;
}
