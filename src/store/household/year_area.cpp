/*
 * Builds the data folder of a new year, with zero amounts, empty ledgers and blank memos. The
 * files are written into a temporary folder that is renamed to the final name at the end, so the
 * year's folder appears complete or not at all.
 */
#include "store/household/year_area.h"

#include <system_error>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"

namespace mabu {

namespace fs = std::filesystem;

std::string newAmountFileText() {
    std::string line;
    // Three characters twelve times plus CR LF make 38 bytes a line, and 28 lines make 1,064.
    for (int month = 1; month <= kMonthCount; ++month) line += " 0 ";
    line += "\r\n";
    std::string text;
    for (int item = 1; item <= kItemCount; ++item) text += line;
    return text;
}

std::string newLedgerFileText() { return std::string(kNewLedgerBytes, '\0'); }

std::string newMemoFileText() { return std::string(kMemoFileBytes, ' '); }

namespace {

void writeAreaFiles(const fs::path& dir, FileWriter& writer) {
    const std::string amounts = newAmountFileText();
    writer.writeNewFile(dir / kBudgetFileName, amounts);
    writer.writeNewFile(dir / kActualsFileName, amounts);
    for (int month = 1; month <= kMonthCount; ++month) {
        writer.writeNewFile(dir / ledgerFileName(month), newLedgerFileText());
        writer.writeNewFile(dir / memoFileName(month), newMemoFileText());
    }
    writer.syncFolder(dir);
}

}  // namespace

bool ensureYearDataArea(const fs::path& root, int year, bool silentCreate, YearAreaPrompt& prompt,
                        WriteFault fault) {
    const fs::path area = yearDirPath(root, year);
    std::error_code ec;
    // Anything under this name counts as present, even a link without a target, and so does a
    // status that cannot be read.
    if (fs::symlink_status(area, ec).type() != fs::file_type::not_found) return false;

    FileWriter writer(std::move(fault));
    fs::path temp;
    try {
        // Made before the question, so the user is not asked about a folder that could not be
        // created anyway.
        temp = writer.makeTemporaryFolder(area);
    } catch (const FatalError&) {
        return false;  // the following load reports the problem
    }
    try {
        if (!silentCreate) {
            if (!prompt.confirmCreate(year)) {
                writer.removeAll(temp);
                return true;
            }
            prompt.showCreating();
        }
        writeAreaFiles(temp, writer);
        writer.rename(temp, area);
    } catch (...) {
        std::error_code ignored;
        // The error code overload does not throw for a failed removal, so the first error is the
        // one passed on.
        fs::remove_all(temp, ignored);
        throw;
    }
    // Flushes the root, whose entry the rename changed; writeAreaFiles flushed only the folder's
    // own entries.
    writer.syncFolder(root);
    return false;
}

}  // namespace mabu
