// The export tool: a household's ledger lines for spreadsheets and other
// account books. It only reads the household's files, takes no part in the
// account book's lock, and writes nothing into the household.
#include <algorithm>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "export/export_options.h"
#include "export/household_export.h"
#include "app/main/tool_start.h"
#include "platform/files.h"
#include "export/statement_balance.h"
#include "export/xlsx_budgets.h"

namespace {

namespace fs = std::filesystem;
using namespace mabu;

constexpr std::string_view kProgram = "mabu-export";

int fail(const std::string& message) { return toolFailure(kProgram, message); }

// Within the household folder (or the folder itself).
bool insideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path d = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    return std::mismatch(d.begin(), d.end(), f.begin(), f.end()).first == d.end();
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = startHouseholdTool(argc, argv, parseExportOptions, exportHelp(), kProgram);
    if (!start.options) return start.exitStatus;
    const auto& options = start.options;
    const fs::path& root = start.household;
    if (options->output && insideFolder(*options->output, root))
        return fail(options->output->string() + ": is inside the household folder; write it elsewhere");
    if (options->format == ExportFormat::Xlsx && !options->output && sys::isTerminal(sys::StandardStream::Output))
        return fail("a spreadsheet is no text for a terminal: name a file with -o FILE");

    // Everything is read before anything is written: a damaged file leaves
    // no half-written output behind.
    try {
        ExportBook book = readExportBook(root, exportYears(root, options->years), options->month);
        // A statement of some months ends on the household's balance then.
        const bool part = !options->years.empty() || options->month;
        if (options->format == ExportFormat::Ofx && part && book.firstYear != 0)
            book.closingBalance = householdBalanceThrough(root, book.lastYear, book.lastMonth);
        if (options->format == ExportFormat::Xlsx && options->charts) addWorkbookBudgets(book, root);
        for (const std::string& warning : book.warnings) std::cerr << "mabu-export: warning: " << warning << "\n";
        writeExportOutput(options->output, exportBytes(book, *options));
    } catch (const ExportFailure& e) {
        return fail(e.what());
    }
    return 0;
}
