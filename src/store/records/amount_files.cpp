/*
 * Converts the yearly budget and actuals tables to and from text files of numbers. Both kinds
 * share one writer and one parser, which walk the table item by item and month by month, so the
 * order of the numbers alone decides their cell. The two differ in path and in the rounding
 * applied when budgets are loaded.
 */
#include "store/records/amount_files.h"

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/records/text_values.h"

namespace mabu {

namespace fs = std::filesystem;

std::string amountFileText(const AmountTable& table) {
    std::string text;
    for (int item = 1; item <= kItemCount; ++item) {
        for (int month = 1; month <= kMonthCount; ++month)
            text += numberFieldText(table.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)]);
        text += "\r\n";
    }
    return text;
}

AmountTable parseAmountFile(std::string text, bool cut) {
    TextValueReader reader(std::move(text), cut);
    AmountTable table;
    // The 13th number read lands in item 2, month 1.
    for (int item = 1; item <= kItemCount; ++item)
        for (int month = 1; month <= kMonthCount; ++month)
            table.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] = reader.readExactNumber();
    return table;
}

namespace {

// The 336 numbers from the file's head; what follows them is never read.
AmountTable loadAmountFile(const fs::path& path) {
    auto head = readFileHead(path, kMaxDataFileBytes);
    // A missing file is an error here, not an empty table.
    if (!head) throw FatalError(ErrorCode::FileNotFound);
    return parseAmountFile(std::move(head->bytes), head->cut);
}

}  // namespace

BudgetTable loadBudgets(const fs::path& root, int year) {
    BudgetTable table = loadAmountFile(budgetPath(root, year));
    // The cells stay double but hold float values: 16777217 becomes 16777216. Actuals skip this
    // step.
    for (auto& months : table.amounts)
        for (double& amount : months) amount = static_cast<float>(amount);
    return table;
}

void saveBudgets(const fs::path& root, int year, const BudgetTable& table, WriteFault fault) {
    FileWriter(fault).replaceFile(budgetPath(root, year), amountFileText(table));
}

ActualsTable loadActuals(const fs::path& root, int year) { return loadAmountFile(actualsPath(root, year)); }

void saveActuals(const fs::path& root, int year, const ActualsTable& table, WriteFault fault) {
    FileWriter(fault).replaceFile(actualsPath(root, year), amountFileText(table));
}

}  // namespace mabu
