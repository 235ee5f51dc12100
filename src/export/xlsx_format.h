#pragma once
// A spreadsheet (XLSX, through libxlsxwriter): one sheet per year, the
// header in Japanese and frozen, dates as date cells, income and expenses
// as numbers in yen in columns of their own, and a totals row after each
// month's lines. Before each year's lines a summary sheet with its charts,
// and first a sheet of the years side by side (xlsx_summary.h).
#include <filesystem>
#include <stdexcept>

#include "export/ledger_export.h"

namespace mabu {

// A workbook that could not be written; the text says why.
struct XlsxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the workbook to `file` (created or truncated). Each calendar year
// of the months read gets its sheet, named "1993" and so on, even without
// lines. Income lines go to 収入, all others to 支出 with the expense as a
// positive sum (a refund negative). With `summaries`, each year's sheet
// follows its summary and the budgets of book.budgets (one per year, zero
// when there are fewer) stand beside its actuals.
void writeXlsx(const ExportBook& book, const std::filesystem::path& file, bool summaries = true);

}  // namespace mabu
