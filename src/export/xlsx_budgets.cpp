/*
 * Gives book.budgets one table for each entry of book.years, in the same order, since yearSheets
 * pairs the two by index.
 */
#include "export/xlsx_budgets.h"

#include <system_error>

#include "export/household_export.h"
#include "base/fatal_error.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"

namespace mabu {

void addWorkbookBudgets(ExportBook& book, const std::filesystem::path& root) {
    book.budgets.clear();
    for (int calendarYear : book.years) {
        // 1993 becomes 93, the form yearDirName and budgetPath are given.
        const int year = calendarYear % 100;
        const std::string name = yearDirName(year) + "/" + kBudgetFileName;
        std::error_code ec;
        if (!std::filesystem::exists(budgetPath(root, year), ec)) {
            // A zero table holds this year's place, or the later budgets would move up to the
            // wrong years.
            book.budgets.emplace_back();
            book.warnings.push_back(name + ": no budget file; the year's summary shows its budgets as 0");
            continue;
        }
        try {
            book.budgets.push_back(loadBudgets(root, year));
        } catch (const FatalError& e) {
            throw ExportFailure(name + ": " + e.message() + " (--no-charts writes the lines without the budgets)");
        }
    }
}

}  // namespace mabu
