/*
 * Creates the folder of a new year with its empty amount, ledger and memo files. Everything is
 * written into a temporary folder beside the final one and renamed at the end, so the year's name
 * never stands for a half-filled folder. A refusal at the prompt or an exception removes the
 * temporary folder again.
 */
#include "store/year_area.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "store/data_paths.h"
#include "store/file_error.h"
#include "store/ledger_record.h"
#include "store/memo_file.h"

namespace mabu {

namespace fs = std::filesystem;

std::string newAmountFileText() {
    std::string line;
    for (int month = 1; month <= MonthCount; ++month) line += " 0 ";
    line += "\r\n";
    std::string text;
    for (int item = 1; item <= ItemCount; ++item) text += line;
    return text;
}

// Zero bytes throughout make the line count in the first record 0.
std::string newLedgerFileText() { return std::string(NewLedgerBytes, '\0'); }

std::string newMemoFileText() { return std::string(MemoFileBytes, ' '); }

namespace {

void writeAreaFiles(const fs::path& dir, FileWriter& writer) {
    const std::string amounts = newAmountFileText();
    writer.writeNewFile(dir / BudgetFileName, amounts);
    writer.writeNewFile(dir / ActualsFileName, amounts);
    for (int month = 1; month <= MonthCount; ++month) {
        writer.writeNewFile(dir / ledgerFileName(month), newLedgerFileText());
        writer.writeNewFile(dir / memoFileName(month), newMemoFileText());
    }
    syncDirectory(dir);
}

}  // namespace

// Returns true only when the user declines.
bool ensureYearDataArea(const fs::path& root, int year, bool silentCreate, YearAreaPrompt& prompt,
                        WriteFault fault) {
    const fs::path area = yearDirPath(root, year);
    std::error_code ec;
    // The link itself is examined, so even a dangling one counts as existing and is left alone.
    if (fs::symlink_status(area, ec).type() != fs::file_type::not_found) return false;

    const fs::path temp = root / ("." + yearDirName(year) + ".new");
    fs::remove_all(temp, ec);  // left over from an interrupted run
    // Made before the prompt, so the question is asked only where a folder can be created.
    if (::mkdir(temp.c_str(), 0777) != 0) return false;

    try {
        if (!silentCreate) {
            if (!prompt.confirmCreate(year)) {
                fs::remove_all(temp, ec);
                return true;
            }
            prompt.showCreating();
        }
        FileWriter writer(fault);
        writeAreaFiles(temp, writer);
        if (::rename(temp.c_str(), area.c_str()) != 0) throwFileError(errno);
    } catch (...) {
        fs::remove_all(temp, ec);
        throw;
    }
    syncDirectory(root);
    return false;
}

}  // namespace mabu
