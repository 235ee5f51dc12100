#pragma once
// What lets the next start put right a run that was killed part way:
//
// - The changed-months file "mabu.chg" lists the months whose ledgers have
//   changed since their year's actuals file was last written. It is written
//   before a month's first change and emptied once the actuals are on disk;
//   a start finding months in it rebuilds their actuals from their ledgers.
//   Months never listed keep their stored actuals exactly.
// - The move file "mabu.mov" holds, before a line moves to another month,
//   both ledger files as they are to be afterwards. A move is finished, never
//   rolled back: the user confirmed it, and once the record is on disk both
//   files can be written again from it as often as it takes. A start finding
//   the record writes both files from it and removes it; a kill before the
//   record was whole leaves no record and neither file changed.
//
// Both are written whole by FileWriter::replaceFile.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/files/file_io.h"

namespace mabu {

inline constexpr const char* kChangedMonthsFileName = "mabu.chg";
inline constexpr const char* kMoveFileName = "mabu.mov";

// The changed-months file, mirrored in memory so that only a month's first
// change or the clearing of a year writes it.
class ChangedMonths {
public:
    explicit ChangedMonths(std::filesystem::path root) : root_(std::move(root)) {}

    // Lists the month (written and flushed) unless it is listed already.
    void mark(int year, int month, const WriteFault& fault);
    // Months the file lists already (left by the start's repair).
    void adopt(const std::set<std::pair<int, int>>& months);
    const std::set<std::pair<int, int>>& months() const { return months_; }
    // The year's actuals are on disk: its months leave the list.
    void clearYear(int year, const WriteFault& fault);

private:
    void write(const WriteFault& fault);

    std::filesystem::path root_;
    std::set<std::pair<int, int>> months_;  // (year, month) listed in the file
};

// One ledger file's bytes as a move leaves them.
struct LedgerAfterMove {
    int year = 0;
    int month = 0;
    std::string bytes;
};

// Writes the move record, both files from it, then removes it.
void moveBetweenLedgers(const std::filesystem::path& root, const std::vector<LedgerAfterMove>& files,
                        const WriteFault& fault);

// The start's repair, under the household lock and before anything is read:
// our temporary files left in the folder and its year folders removed, and
// the staging folders of a killed mabu-import (".mabu-import-XXXXXX"), a
// move record finished, and the actuals of the listed months rebuilt. A
// record or list that does not read is FatalError(PathFileAccessError) and
// stays as it is. Actuals that cannot be written (a year kept read-only)
// are no stop: their months stay listed and are given back, to be rebuilt
// in memory.
struct ReadOnlyMonths {
    std::set<std::pair<int, int>> months;  // (year, month)
    std::string file;                      // the first actuals file that could not be written
};
ReadOnlyMonths recoverHousehold(const std::filesystem::path& root, const WriteFault& fault);

// Removes the staging folders a killed mabu-import left in the household
// (".mabu-import-XXXXXX", folders of their own), nothing else of that look.
void removeImportLeftovers(const std::filesystem::path& root, FileWriter& writer);

// Cuts the changed-months list down to the months of `years`, removing it
// when none are left: a restore keeps the unfinished work of the years it
// leaves as they are.
void keepChangedMonthsOf(const std::filesystem::path& root, const std::set<int>& years, FileWriter& writer);

// Throws FatalError, naming the file, unless the folder's changed-months
// list and move record (where there are any) read.
void checkRecoveryRecords(const std::filesystem::path& root);

// The move record's files, for readers that must see the state after the
// move (the record is written whole before either ledger changes); none
// without a record. A record that does not read is
// FatalError(PathFileAccessError).
std::optional<std::vector<LedgerAfterMove>> readMoveRecord(const std::filesystem::path& root);

// The two files' texts, for tests.
std::string moveRecordText(const std::vector<LedgerAfterMove>& files);
std::vector<LedgerAfterMove> parseMoveRecord(const std::string& text);

}  // namespace mabu
