/*
 * Brings a household found on an old disk into the account book by way of a staging folder.
 * stageHousehold copies the files there under the program's own names, then verify reads them back
 * with the program's readers, listing damage and summing up each year. The comparison functions
 * show where two households differ, and the landing functions flush staged files and rename them
 * into place. A damaged file is listed and staging goes on, while a lack of space ends it.
 */
#include "disks/household_import.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "disks/mtools.h"
#include "base/fatal_error.h"
#include "platform/files.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/files/file_io.h"
#include "store/records/item_master.h"
#include "store/records/ledger_reader.h"
#include "store/records/memo_file.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

// The file names of a year folder, in the program's spelling.
std::vector<std::string> yearFileNames() {
    std::vector<std::string> names{kBudgetFileName, kActualsFileName};
    for (int m = 1; m <= kMonthCount; ++m) {
        names.push_back(ledgerFileName(m));
        names.push_back(memoFileName(m));
    }
    return names;
}

// An empty text counts as blank too.
bool blankMemo(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// What a reader's refusal means for a file off an old disk.
std::string plainWords(const FatalError& e) {
    switch (e.code()) {
    case ErrorCode::OwnMessage: return e.message();
    case ErrorCode::FileNotFound: return "it is missing";
    case ErrorCode::InputPastEnd: return "it ends before its last record: it is cut short";
    case ErrorCode::PathFileAccessError: return "its size or form is not that of the account book's file";
    default: return "it holds values the account book never writes: it is damaged";
    }
}

// Reads `what` and lists it as damaged when a reader refuses it.
template <typename Read>
bool readOrList(StagedHousehold& h, const std::string& name, Read&& read) {
    // FatalError has its own handler so that its code is put into plain words; other exceptions
    // are listed with their own text.
    try {
        read();
        return true;
    } catch (const FatalError& e) {
        h.damaged.push_back({name, plainWords(e)});
    } catch (const std::exception& e) {
        h.damaged.push_back({name, e.what()});
    }
    return false;
}

// The two root files are read only when the disk had them, but a year's budgets, actuals and
// ledgers are always read, so one that is absent is listed if its reader refuses it.
void verify(StagedHousehold& h) {
    const fs::path& root = h.folder;
    if (h.hasItems) readOrList(h, kItemMasterFileName, [&] { loadItemTable(root); });
    if (h.hasConfiguration) readOrList(h, kConfigurationFileName, [&] { readConfiguration(root); });
    for (int year : h.years) {
        const std::string dir = yearDirName(year) + "/";
        YearSummary sum;
        readOrList(h, dir + kBudgetFileName, [&] { loadBudgets(root, year); });
        readOrList(h, dir + kActualsFileName, [&] { loadActuals(root, year); });
        for (int m = 1; m <= kMonthCount; ++m) {
            readOrList(h, dir + ledgerFileName(m), [&] {
                // The sums change only after the whole ledger has been read, so a refused month
                // adds nothing to them.
                const auto lines = readLedgerLines(root, year, m);
                if (!lines.empty()) ++sum.monthsWithLines;
                sum.lines += static_cast<int>(lines.size());
                for (const LedgerLine& line : lines) {
                    // A line whose item lies in neither range still counts in the number of lines,
                    // but in neither total.
                    if (line.item >= kFirstIncomeItem && line.item <= kLastIncomeItem) sum.income += line.amount;
                    else if (line.item >= kFirstExpenseItem && line.item <= kLastExpenseItem) sum.expenses += line.amount;
                }
            });
            readOrList(h, dir + memoFileName(m), [&] {
                const auto bytes = readDataFileIfPresent(memoPath(root, year, m));
                // A month without a memo file is no damage; it just adds no memo days.
                if (!bytes) return;
                const MonthMemos memos = parseMemoFile(*bytes);
                // Texts are indexed by day from 1, and each day that isn't blank adds one.
                for (int d = 1; d <= kMemoDays; ++d) sum.memoDays += !blankMemo(memos.texts[static_cast<std::size_t>(d)]);
            });
        }
        h.summaries[year] = sum;
    }
}

// Opened for writing: Windows flushes only a handle that may write.
void syncFile(const fs::path& path) {
    UniqueFd fd;
    if (const int err = sys::openFile(path, OpenFlags::Write, fd)) throwFileError(err);
    if (const int err = sys::flush(fd)) throwFileError(err);
    fd.close();
}

// A missing file gives no value, which equals another missing file but differs from an empty one.
std::optional<std::string> bytesOf(const fs::path& path) {
    try {
        return readDataFileIfPresent(path);
    } catch (const FatalError&) {
        return std::string("\x01unreadable");  // never equal to a readable file's bytes
    }
}

}  // namespace

int yearOfStagedName(const std::string& name) {
    // Staged names look like "folder/file". A name without a slash belongs to the root and gives
    // -1, as does a folder that is not a year's.
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? -1 : yearOfFolderName(name.substr(0, slash)).value_or(-1);
}

StagedHousehold stageHousehold(const FoundHousehold& found, const CopySourceFile& copy, const fs::path& staging,
                               const std::vector<FileProblem>& extraDamage) {
    StagedHousehold h;
    h.folder = staging;
    h.years = found.years;
    h.hasItems = found.files.count(kItemMasterFileName) > 0;
    h.hasConfiguration = found.files.count(kConfigurationFileName) > 0;
    // Sorted by full year, not by the number as stored, so that the years stand in calendar order.
    std::sort(h.years.begin(), h.years.end(), [](int a, int b) { return fullYear(a) < fullYear(b); });
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) throwFileError(ec.value());
    for (int year : h.years) {
        // Year folders must exist before the copying, whose targets lie inside them. A folder that
        // is already there is no error.
        fs::create_directory(staging / yearDirName(year), ec);
        if (ec) throwFileError(ec.value());
    }
    // Damage found beforehand is told first, and such a file is never copied.
    h.damaged = extraDamage;
    const auto damagedBefore = [&](const std::string& name) {
        return std::any_of(extraDamage.begin(), extraDamage.end(), [&](const FileProblem& p) { return p.name == name; });
    };
    for (const auto& [name, from] : found.files) {
        if (damagedBefore(name)) continue;
        // The local name is the program's own, never one read off the disk.
        try {
            copy(from, staging / name);
        } catch (const NoSpaceError&) {
            // Passed on ahead of the general handlers, which would list the file as damaged
            // although the fault lies with the space for the copy. DiskFull below becomes the same
            // type, so callers have one exception to catch.
            throw;
        } catch (const FatalError& e) {
            if (e.code() == ErrorCode::DiskFull) throw NoSpaceError(e.message());
            h.damaged.push_back({name, plainWords(e)});
        } catch (const MtoolsError&) {
            h.damaged.push_back({name, "it cannot be copied off the disk: the disk is damaged where it lies"});
        } catch (const std::exception& e) {
            h.damaged.push_back({name, e.what()});
        }
    }
    // Marks where the entries from beforehand and from copying end; verify appends its own after
    // them.
    const auto copied = h.damaged.size();
    verify(h);
    // A file that did not copy is listed once, with the copy's message.
    std::vector<FileProblem> read(h.damaged.begin() + static_cast<std::ptrdiff_t>(copied), h.damaged.end());
    h.damaged.resize(copied);
    for (FileProblem& p : read) {
        // Checked against the growing list, so a name found twice by verify is also kept once.
        // With 2 earlier entries and 3 from verify, one of them repeating a name, 4 remain.
        const bool known = std::any_of(h.damaged.begin(), h.damaged.end(),
                                       [&](const FileProblem& q) { return q.name == p.name; });
        if (!known) h.damaged.push_back(std::move(p));
    }
    return h;
}

std::vector<std::string> differingYearFiles(const fs::path& a, const fs::path& b, int year) {
    std::vector<std::string> differ;
    const fs::path da = yearDirPath(a, year), db = yearDirPath(b, year);
    // The names come from the program's fixed list, so other files in either folder are not
    // compared, and a file missing from both counts as the same.
    for (const std::string& name : yearFileNames())
        if (bytesOf(findEntry(da, name)) != bytesOf(findEntry(db, name))) differ.push_back(name);
    return differ;
}

bool sameItemMaster(const fs::path& a, const fs::path& b) {
    // Two households that both lack the table count as the same.
    return bytesOf(itemMasterPath(a)) == bytesOf(itemMasterPath(b));
}

void landYear(const fs::path& staged, const fs::path& household, int year) {
    const fs::path from = staged / yearDirName(year);
    const fs::path to = yearDirPath(household, year);
    std::error_code ec;
    // The link itself is examined, not its target, so even a dangling link blocks the landing. A
    // status that cannot be determined is refused as well.
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) throwFileError(EEXIST);
    // Contents and folder entries are flushed before the rename, so a power cut cannot leave the
    // year under its final name with files still unwritten. The household folder is flushed last
    // because it records the new name.
    for (const auto& entry : fs::directory_iterator(from)) syncFile(entry.path());
    FileWriter writer;
    writer.syncFolder(from);
    writer.rename(from, to);
    writer.syncFolder(household);
}

void landFile(const fs::path& staged, const fs::path& target) {
    syncFile(staged);
    FileWriter writer;
    writer.rename(staged, target);
    // A bare file name has an empty parent path, which stands for the current folder and must be
    // given as "." to be flushed.
    writer.syncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
}

}  // namespace mabu::disks
