#pragma once
// The budgets the spreadsheet's summaries set beside the actuals.
#include <filesystem>

#include "export/ledger_export.h"

namespace mabu {

// Reads the budget file of each of book.years into book.budgets. A year
// folder without one gets zero budgets and a warning; a damaged one is an
// ExportFailure naming it, as the account book would stop on it.
void addWorkbookBudgets(ExportBook& book, const std::filesystem::path& root);

}  // namespace mabu
