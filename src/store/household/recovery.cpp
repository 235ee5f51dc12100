/*
 * Keeps the two records that let a killed run be completed, and replays them at the next start.
 * Both are plain text with a heading, and their parsers refuse anything that does not fit, so a
 * damaged record stops the start before its contents are acted on. Recovery clears leftovers, then
 * finishes a move, then rebuilds actuals from the ledgers. While the program runs, ChangedMonths
 * keeps the list file in step with its set, and moveBetweenLedgers writes and removes the move
 * record around the two ledger writes.
 */
#include "store/household/recovery.h"

#include <map>
#include <sstream>

#include "base/fatal_error.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_reader.h"
#include "store/household/totals.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kChangedHeading = "MABU CHANGED MONTHS\n";
constexpr std::string_view kMoveHeading = "MABU MOVE\n";
constexpr std::string_view kMoveEnd = "END\n";
constexpr std::string_view kImportStagingPrefix = ".mabu-import-";
// Two ledger files and their headings.
constexpr std::size_t MaxMoveRecordBytes = 2 * kMaxDataFileBytes + 256;

[[noreturn]] void unreadable() { throw FatalError(ErrorCode::PathFileAccessError); }

bool validMonth(int year, int month) { return year >= 0 && year <= 99 && month >= 1 && month <= kMonthCount; }

std::set<std::pair<int, int>> parseChangedMonths(const std::string& text) {
    // A text shorter than the heading compares unequal too, so an empty file is refused. The
    // heading alone is a valid, empty list.
    if (text.compare(0, kChangedHeading.size(), kChangedHeading) != 0) unreadable();
    // Each line exactly "year month", as written: anything else is damage.
    std::set<std::pair<int, int>> months;
    for (std::size_t at = kChangedHeading.size(); at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // The last line needs its newline as well; without one the list counts as cut short.
        if (end == std::string::npos) unreadable();
        std::istringstream line(text.substr(at, end - at));
        int year = 0, month = 0;
        std::string rest;
        // The second read must fail: "93 5" passes, while "93 5 x" and "93 13" are refused.
        if (!(line >> year >> month) || (line >> rest) || !validMonth(year, month)) unreadable();
        months.emplace(year, month);
        at = end + 1;
    }
    return months;
}

// The record is parsed whole before the first ledger is written. It is removed only after both
// writes, so a kill in between repeats the same writes at the next start, with the same result.
void finishMove(const fs::path& root, FileWriter& writer) {
    const auto files = readMoveRecord(root);
    if (!files) return;
    for (const LedgerAfterMove& file : *files) writer.replaceFile(ledgerPath(root, file.year, file.month), file.bytes);
    writer.remove(root / kMoveFileName);
    writer.syncFolder(root);
}

// The two codes that mean a year's files cannot be written. Any other failure still stops the
// start.
bool cannotWrite(const FatalError& e) {
    return e.code() == ErrorCode::WriteProtected || e.code() == ErrorCode::PathFileAccessError;
}

ReadOnlyMonths rebuildChangedActuals(const fs::path& root, FileWriter& writer, const WriteFault& fault) {
    ReadOnlyMonths left;
    const fs::path path = root / kChangedMonthsFileName;
    const auto text = readDataFileIfPresent(path);
    if (!text) return left;
    std::map<int, std::vector<int>> byYear;
    // Grouping by year loads and saves each actuals file once, however many of its months are
    // listed.
    for (const auto& [year, month] : parseChangedMonths(*text)) byYear[year].push_back(month);
    for (const auto& [year, months] : byYear) {
        std::error_code ec;
        if (!fs::is_directory(yearDirPath(root, year), ec)) continue;  // the year is gone
        // The stored table is the base: only the columns of listed months are recomputed, and the
        // others go back as they were read.
        ActualsTable actuals = loadActuals(root, year);
        for (const int month : months) {
            MonthLedger ledger;
            openMonthLedger(root, year, month).readLines(ledger);
            recomputeMonthActuals(ledger, month, actuals);
        }
        try {
            saveActuals(root, year, actuals, fault);
        } catch (const FatalError& e) {
            // A year the user keeps read-only: its months stay listed and are
            // rebuilt in memory whenever the year is read.
            if (!cannotWrite(e)) throw;
            for (const int month : months) left.months.emplace(year, month);
            if (left.file.empty()) left.file = actualsPath(root, year).lexically_relative(root).string();
        }
    }
    // One year that could not be written keeps the whole list file, including months just rebuilt.
    // Rebuilding those again at the next start gives the same sums from the same ledgers.
    if (!left.months.empty()) return left;
    writer.remove(path);
    writer.syncFolder(root);
    return left;
}

}  // namespace

// The staging folders of a killed mabu-import: the prefix and mkdtemp's six
// characters, a folder of its own.
void removeImportLeftovers(const fs::path& root, FileWriter& writer) {
    // Folders are collected first and removed afterwards, because changing a directory while
    // iterating over it leaves open which entries the iterator still returns.
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // The name must be exactly 13 + 6 = 19 characters long. symlink_status does not follow
        // links, so a link to a folder is not taken for a staging folder.
        if (name.size() == kImportStagingPrefix.size() + 6 && name.starts_with(kImportStagingPrefix) &&
            it->symlink_status(typeError).type() == fs::file_type::directory)
            found.push_back(it->path());
    }
    for (const fs::path& folder : found) writer.removeAll(folder);
}

void ChangedMonths::mark(int year, int month, const WriteFault& fault) {
    // A month already in the set costs no disk write, so this can be called before every ledger
    // change.
    if (!months_.emplace(year, month).second) return;
    write(fault);
}

// Only memory changes here, since these months are in the file already.
void ChangedMonths::adopt(const std::set<std::pair<int, int>>& months) { months_.insert(months.begin(), months.end()); }

void ChangedMonths::clearYear(int year, const WriteFault& fault) {
    // Call this only after the year's actuals are saved: once its months are gone from the list, a
    // start no longer rebuilds them.
    if (std::erase_if(months_, [year](const auto& m) { return m.first == year; }) == 0) return;
    write(fault);
}

void ChangedMonths::write(const WriteFault& fault) {
    FileWriter writer(fault);
    const fs::path path = root_ / kChangedMonthsFileName;
    // An empty set is stored as no file at all, which rebuildChangedActuals reads as nothing to
    // do.
    if (months_.empty()) {
        writer.remove(path);
        writer.syncFolder(root_);
        return;
    }
    std::string text(kChangedHeading);
    for (const auto& [year, month] : months_) text += std::to_string(year) + " " + std::to_string(month) + "\n";
    writer.replaceFile(path, text);
}

void keepChangedMonthsOf(const fs::path& root, const std::set<int>& years, FileWriter& writer) {
    const fs::path path = findEntry(root, kChangedMonthsFileName);
    std::string kept(kChangedHeading);
    try {
        const auto text = readDataFileIfPresent(path);
        if (!text) return;
        for (const auto& [year, month] : parseChangedMonths(*text))
            if (years.count(year)) kept += std::to_string(year) + " " + std::to_string(month) + "\n";
    } catch (const FatalError&) {
        kept.resize(kChangedHeading.size());  // a list that does not read names nothing to keep
    }
    // Only the heading is left when no listed month belongs to a kept year or the list was
    // damaged; in both cases the file goes.
    if (kept.size() > kChangedHeading.size()) {
        writer.replaceFile(path, kept);
        return;
    }
    writer.remove(path);
}

std::string moveRecordText(const std::vector<LedgerAfterMove>& files) {
    std::string text(kMoveHeading);
    for (const LedgerAfterMove& file : files) {
        // The byte count lets the parser step over the ledger's bytes without looking at them, so
        // they may contain newlines or even the end mark. A 128-byte ledger for month 5 of year 93
        // starts with "93 5 128".
        text += std::to_string(file.year) + " " + std::to_string(file.month) + " " +
                std::to_string(file.bytes.size()) + "\n";
        text += file.bytes;
        text += "\n";
    }
    text += kMoveEnd;
    return text;
}

std::vector<LedgerAfterMove> parseMoveRecord(const std::string& text) {
    if (text.compare(0, kMoveHeading.size(), kMoveHeading) != 0) unreadable();
    std::vector<LedgerAfterMove> files;
    std::size_t at = kMoveHeading.size();
    // The rest of the text must be exactly the end mark, so a record cut short or followed by more
    // bytes is refused. At most two files are accepted.
    while (text.compare(at, std::string::npos, kMoveEnd) != 0) {
        const std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos || files.size() == 2) unreadable();
        std::istringstream line(text.substr(at, lineEnd - at));
        LedgerAfterMove file;
        std::size_t size = 0;
        std::string rest;
        // The size limit is tested before the sum, which therefore cannot wrap. After the 10-byte
        // heading, the line "93 5 128" ends at 18, the bytes fill 19 to 146, the closing newline
        // is at 147 and the next entry starts at 148.
        if (!(line >> file.year >> file.month >> size) || (line >> rest) || !validMonth(file.year, file.month) ||
            size > kMaxDataFileBytes || lineEnd + 1 + size + 1 > text.size() || text[lineEnd + 1 + size] != '\n')
            unreadable();
        file.bytes = text.substr(lineEnd + 1, size);
        try {
            decodeLedgerFile(file.bytes);  // only a ledger that reads is written
        } catch (const FatalError&) {
            unreadable();
        }
        files.push_back(std::move(file));
        at = lineEnd + 1 + size + 1;
    }
    return files;
}

// The record must be on disk before the first ledger changes. If a later write throws, the record
// stays and finishMove completes the move at the next start. Pass at most two files, or
// parseMoveRecord will refuse the record.
void moveBetweenLedgers(const fs::path& root, const std::vector<LedgerAfterMove>& files, const WriteFault& fault) {
    FileWriter writer(fault);
    const fs::path record = root / kMoveFileName;
    writer.replaceFile(record, moveRecordText(files));
    for (const LedgerAfterMove& file : files) writer.replaceFile(ledgerPath(root, file.year, file.month), file.bytes);
    writer.remove(record);
    writer.syncFolder(root);
}

std::optional<std::vector<LedgerAfterMove>> readMoveRecord(const fs::path& root) {
    auto head = readFileHead(root / kMoveFileName, MaxMoveRecordBytes);
    if (!head) return std::nullopt;
    // A record over the limit is refused, not parsed from its first part.
    if (head->cut) unreadable();
    return parseMoveRecord(head->bytes);
}

void checkRecoveryRecords(const fs::path& root) {
    // The parsers run only for their checks and their results are dropped. The error keeps its
    // code but gets a text that names the file.
    const auto check = [&](const char* name, std::size_t limit, const auto& parse) {
        auto head = readFileHead(findEntry(root, name), limit);
        if (!head) return;
        try {
            if (head->cut) unreadable();
            parse(head->bytes);
        } catch (const FatalError& e) {
            throw FatalError(e.code(), std::string(name) + ": does not read");
        }
    };
    check(kChangedMonthsFileName, kMaxDataFileBytes, parseChangedMonths);
    check(kMoveFileName, MaxMoveRecordBytes, parseMoveRecord);
}

ReadOnlyMonths recoverHousehold(const fs::path& root, const WriteFault& fault) {
    FileWriter writer(fault);
    removeTemporaries(root, writer);
    removeImportLeftovers(root, writer);
    for (const int year : yearFolders(root)) removeTemporaries(yearDirPath(root, year), writer);
    // The move comes before the rebuild, because the actuals are summed from the ledgers that the
    // move may still have to write.
    finishMove(root, writer);
    return rebuildChangedActuals(root, writer, fault);
}

}  // namespace mabu
