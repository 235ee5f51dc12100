// The export tool: a household's ledger lines as UTF-8 for spreadsheets and
// other account books. It only reads the household's files, takes no part
// in the account book's lock, and writes nothing into the household.
#include <algorithm>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/household_folder.h"
#include "platform/fatal_error.h"
#include "store/data_paths.h"
#include "store/file_io.h"
#include "store/item_master.h"
#include "store/ledger_export.h"
#include "store/ledger_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace mabu;

int fail(const std::string& message) {
    std::cerr << "mabu-export: " << message << "\n";
    return 1;
}

// Within the household folder (or the folder itself).
bool insideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path d = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    return std::mismatch(d.begin(), d.end(), f.begin(), f.end()).first == d.end();
}

// Names a household file for a message: "MAB93/mdat05".
std::string shortName(const fs::path& root, const fs::path& file) {
    return file.lexically_relative(root).string();
}

}  // namespace

int main(int argc, char** argv) {
    UsageError usage;
    const auto options = parseExportOptions(std::vector<std::string>(argv + 1, argv + argc), usage);
    if (!options) {
        std::cerr << "mabu-export: " << usage.message << "\n" << exportHelp();
        return 2;
    }
    if (options->help) return std::cout << exportHelp() ? 0 : 1;
    if (options->version) return std::cout << versionText("mabu-export") ? 0 : 1;

    fs::path root;
    try {
        root = findHousehold(options->household, HouseholdPlaces::fromProcess());
    } catch (const HouseholdError& e) {
        return fail(e.what());
    }
    if (options->output && insideFolder(*options->output, root))
        return fail(options->output->string() + ": is inside the household folder; write it elsewhere");

    std::vector<int> years = options->years;
    std::sort(years.begin(), years.end(), [](int a, int b) { return fullYear(a) < fullYear(b); });
    try {
        if (years.empty()) years = yearFolders(root);
        for (int year : years) {
            std::error_code ec;
            if (!fs::is_directory(yearDirPath(root, year), ec))
                return fail("no year folder " + yearDirName(year) + " in " + root.string());
        }
    } catch (const FatalError& e) {
        return fail(root.string() + ": " + e.message());
    }
    std::vector<int> months;
    for (int m = 1; m <= MonthCount; ++m)
        if (!options->month || *options->month == m) months.push_back(m);

    // Everything is read before anything is written: a damaged file leaves
    // no half-written output behind.
    std::string text = exportPreamble(options->format);
    fs::path current = itemMasterPath(root);
    try {
        const ItemTable items = loadItemTable(root);
        for (int year : years) {
            for (int month : months) {
                current = ledgerPath(root, year, month);
                text += exportMonth(options->format, items, ExportMonth{year, readLedgerLines(root, year, month)});
            }
        }
    } catch (const FatalError& e) {
        return fail(shortName(root, current) + ": " + e.message());
    } catch (const ExportDataError& e) {
        return fail(shortName(root, current) + ": " + e.what());
    }

    if (options->output) {
        try {
            FileWriter().replaceFile(*options->output, text);
        } catch (const FatalError& e) {
            return fail(options->output->string() + ": " + e.message());
        }
        return 0;
    }
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    if (!std::cout) return fail("cannot write to standard output");
    return 0;
}
