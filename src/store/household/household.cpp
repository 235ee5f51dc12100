/*
 * Keeps the working year's and month's tables in memory and carries each edit through to the
 * ledger files. An edit marks its month in changed_ before the ledger is written, because the
 * actuals file then lags behind until saveActuals writes it and clears the year's marks. Loading a
 * year rebuilds the marked months from their ledgers, which is why recover has to run before the
 * tables are loaded.
 */
#include "store/household/household.h"

#include <system_error>

#include "base/fatal_error.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/item_master.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_reader.h"
#include "store/records/memo_file.h"
#include "store/household/month_data.h"
#include "store/household/start_checks.h"
#include "store/household/totals.h"

namespace mabu {

namespace fs = std::filesystem;

float Household::configuration() const { return readConfiguration(root_); }

void Household::loadItems() { items = loadItemTable(root_); }

bool Household::ensureYearArea(int year, bool silent, YearAreaPrompt& prompt) {
    foundLedger_ = {};
    return ensureYearDataArea(root_, year, silent, prompt, fault_);
}

void Household::loadMonth() {
    foundLedger_ = {};
    mabu::loadMonth(root_, date.year, date.month, ledger, memos, fault_);
    monthLoaded_ = true;
}

void Household::loadMemos() { memos = mabu::loadMemos(root_, date.year, date.month, fault_); }

void Household::loadWorkingMonth() {
    loadMonth();
    recomputeMonthActuals(ledger, date.month, actuals);
}

void Household::loadYearTables() {
    budgets = loadBudgets(root_, date.year);
    actuals = loadActuals(root_, date.year);
    // Months whose actuals on disk are behind their ledgers.
    for (const auto& [year, month] : changed_.months()) {
        // The table in memory covers one year. Marks of other years stay in place and are used
        // when that year is loaded.
        if (year != date.year) continue;
        MonthLedger lines;
        openMonthLedger(root_, year, month).readLines(lines);
        recomputeMonthActuals(lines, month, actuals);
    }
}

void Household::reloadYear() {
    // Year tables first: they replace all of actuals, and the working month's column is then
    // rebuilt on top.
    loadYearTables();
    loadWorkingMonth();
}

void Household::saveMonth() {
    if (!monthLoaded_) return;
    mabu::saveMonth(root_, date.year, date.month, ledger, memos, fault_);
}

void Household::saveMemos() { mabu::saveMemos(root_, date.year, date.month, memos, fault_); }

void Household::saveBudgets() { mabu::saveBudgets(root_, date.year, budgets, fault_); }

void Household::saveActuals() {
    mabu::saveActuals(root_, date.year, actuals, fault_);
    // Cleared after the save, so a save that throws leaves the marks and the months are still
    // rebuilt on the next load.
    changed_.clearYear(date.year, fault_);
}

std::string Household::recover() {
    foundLedger_ = {};
    const ReadOnlyMonths left = recoverHousehold(root_, fault_);
    if (left.months.empty()) return "";
    // The adopted months are treated like edited ones, so loadYearTables works out their actuals
    // from the ledgers and not from the outdated file.
    changed_.adopt(left.months);
    return "読み取り専用のため累計を保存できません：" + left.file;
}

void Household::checkAtStart() const { checkHouseholdAtStart(root_, date.year, date.month, fault_); }

const fs::path& Household::workingLedgerFile() {
    // The cached path is good for one year and month; a changed working date makes it be looked up
    // again. The returned reference points into foundLedger_, so it follows later changes to that
    // field.
    if (foundLedger_.file.empty() || foundLedger_.year != date.year || foundLedger_.month != date.month)
        foundLedger_ = {date.year, date.month, ledgerPath(root_, date.year, date.month)};
    return foundLedger_.file;
}

bool Household::book(const LedgerLine& line) {
    // Checked before the mark, so a refused booking leaves no month marked as changed.
    if (ledger.lineCount < 0 || ledger.lineCount >= kMaxLedgerLines) return false;
    // The mark precedes the write: if the run ended between a ledger write and a later mark,
    // nothing would show that the actuals are behind.
    changed_.mark(date.year, date.month, fault_);
    if (!addLedgerLine(workingLedgerFile(), ledger, line, fault_)) return false;
    addActual(line.item, date.month, line.amount);
    return true;
}

void Household::writeWorkingLedger(const MonthLedger& lines) {
    // A fresh writer for each rewrite, so the fault's byte limit counts from zero each time.
    FileWriter writer(fault_);
    writeMonthLedger(root_, date.year, date.month, lines, writer);
}

void Household::rewriteLedger() { writeWorkingLedger(ledger); }

void Household::changeAmount(int line, float amount) {
    LedgerLine& changed = ledger.lines[static_cast<std::size_t>(line)];
    changed_.mark(date.year, date.month, fault_);
    // Takes out the old amount while it is still known: 1,200 changed to 1,500 gives -1,200, then
    // +1,500.
    addActual(changed.item, date.month, -changed.amount);
    changed.amount = amount;
    addActual(changed.item, date.month, amount);
    writeWorkingLedger(ledger);
}

namespace {

// The ledger without line i; lines past the new count as before.
MonthLedger withoutLine(const MonthLedger& ledger, int line) {
    MonthLedger after = ledger;
    for (int i = line + 1; i <= ledger.lineCount; ++i)
        after.lines[static_cast<std::size_t>(i - 1)] = ledger.lines[static_cast<std::size_t>(i)];
    --after.lineCount;
    return after;
}

}  // namespace

void Household::removeLine(int line) {
    if (line < 1 || line > ledger.lineCount) return;
    const LedgerLine gone = ledger.lines[static_cast<std::size_t>(line)];
    changed_.mark(date.year, date.month, fault_);
    MonthLedger after = withoutLine(ledger, line);
    // The shortened copy is written before memory changes, so if the write throws, ledger and
    // actuals still hold the line.
    writeWorkingLedger(after);
    ledger = std::move(after);
    addActual(gone.item, date.month, -gone.amount);
}

// Builds the new contents of both ledgers in memory, writes them in one move, and then brings
// memory and actuals into line. The checks that can refuse the move come before the first mark or
// write.
bool Household::moveLine(int line, const std::string& dateKey, int year, int month) {
    if (line < 1 || line > ledger.lineCount || (year == date.year && month == date.month)) return false;
    // Another year's area must be there before anything is written.
    std::error_code ec;
    if (!fs::is_directory(yearDirPath(root_, year), ec)) throw FatalError(ErrorCode::FileNotFound);
    const fs::path targetPath = ledgerPath(root_, year, month);
    // A month without a ledger file starts from empty bytes. The bytes are kept beside the decoded
    // lines because ledgerFileBytes takes both.
    const std::string targetBytes = readDataFileIfPresent(targetPath).value_or(std::string{});
    MonthLedger target;
    for (const LedgerLine& kept : decodeLedgerFile(targetBytes))
        target.lines[static_cast<std::size_t>(++target.lineCount)] = kept;
    if (target.lineCount >= kMaxLedgerLines) return false;
    LedgerLine moved = ledger.lines[static_cast<std::size_t>(line)];
    moved.dateKey = dateKey;
    target.lines[static_cast<std::size_t>(++target.lineCount)] = moved;
    MonthLedger after = withoutLine(ledger, line);

    const fs::path sourcePath = ledgerPath(root_, date.year, date.month);
    // The target is given a sort order because the moved line was appended at its end; the source
    // keeps its memory order, as in removeLine.
    const std::vector<LedgerAfterMove> files = {
        {year, month, ledgerFileBytes(targetBytes, target, ledgerSortOrder(target))},
        {date.year, date.month,
         ledgerFileBytes(readDataFileIfPresent(sourcePath).value_or(std::string{}), after)},
    };
    // Both months are marked, since both ledgers are about to differ from their saved actuals.
    changed_.mark(year, month, fault_);
    changed_.mark(date.year, date.month, fault_);
    moveBetweenLedgers(root_, files, fault_);

    // Reached once both files are written; an exception before this leaves the ledger in memory as
    // it was.
    ledger = std::move(after);
    addActual(moved.item, date.month, -moved.amount);
    // Within one year both columns are in memory: 800 moved from March to April gives March -800
    // and April +800.
    if (year == date.year) {
        addActual(moved.item, month, moved.amount);
    } else {
        // Another year's actuals are not in memory: that file follows now.
        ActualsTable other = loadActuals(root_, year);
        // The same item limit as in addActual, which cannot be used here because it changes the
        // working year's table.
        if (moved.item >= 1 && moved.item <= kItemCount)
            other.amounts[static_cast<std::size_t>(moved.item)][static_cast<std::size_t>(month)] += moved.amount;
        mabu::saveActuals(root_, year, other, fault_);
        changed_.clearYear(year, fault_);
    }
    return true;
}

// Items outside 1-28 (tolerated in old files) have no actual.
void Household::addActual(int item, int month, double amount) {
    if (item < 1 || item > kItemCount || month < 1 || month > kMonthCount) return;
    // Callers pass a negative amount to take a line out. Items and months are used directly as
    // indexes, counted from 1.
    actuals.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] += amount;
}

}  // namespace mabu
