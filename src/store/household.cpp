/*
 * Binds a root folder and a working date to the store's free functions and keeps the working
 * year's and month's tables in memory between calls. Loading replaces those tables. Booking,
 * changing, removing or moving a line writes the ledger file and adjusts the actuals in memory
 * alone, so the actuals file follows when saveActuals is called.
 */
#include "store/household.h"

#include "store/amount_files.h"
#include "store/item_master.h"
#include "store/ledger_file.h"
#include "store/memo_file.h"
#include "store/month_data.h"
#include "store/totals.h"

namespace mabu {

float Household::configuration() const { return readConfiguration(root_); }

void Household::loadItems() { items = loadItemTable(root_); }

bool Household::ensureYearArea(int year, bool silent, YearAreaPrompt& prompt) {
    return ensureYearDataArea(root_, year, silent, prompt, fault_);
}

void Household::loadMonth() {
    mabu::loadMonth(root_, date.year, date.month, ledger, memos, fault_);
    monthLoaded_ = true;
}

void Household::loadMemos() { memos = mabu::loadMemos(root_, date.year, date.month); }

void Household::loadWorkingMonth() {
    loadMonth();
    recomputeMonthActuals(ledger, date.month, actuals);
}

void Household::loadYearTables() {
    budgets = loadBudgets(root_, date.year);
    actuals = loadActuals(root_, date.year);
}

// The order matters: loadYearTables replaces the whole actuals table from disk, and
// loadWorkingMonth then rebuilds the working month's column from its ledger lines. The other way
// round, the rebuilt column would be lost.
void Household::reloadYear() {
    loadYearTables();
    loadWorkingMonth();
}

void Household::saveMonth() {
    // Before the first load the ledger and memos are still in their initial state, and saving them
    // would overwrite the month's files.
    if (!monthLoaded_) return;
    mabu::saveMonth(root_, date.year, date.month, ledger, memos, fault_);
}

void Household::saveMemos() { mabu::saveMemos(root_, date.year, date.month, memos, fault_); }

void Household::saveBudgets() { mabu::saveBudgets(root_, date.year, budgets, fault_); }

void Household::saveActuals() { mabu::saveActuals(root_, date.year, actuals, fault_); }

bool Household::book(const LedgerLine& line) {
    if (!addLedgerLine(root_, date.year, date.month, ledger, line, fault_)) return false;
    addActual(line.item, date.month, line.amount);
    return true;
}

void Household::rewriteLine(int line) {
    LedgerFile file = openMonthLedger(root_, date.year, date.month, ledger, fault_);
    writeLedgerLine(file, ledger, line);
    closeMonthLedger(file, ledger);
}

void Household::changeAmount(int line, float amount) {
    LedgerLine& changed = ledger.lines[static_cast<std::size_t>(line)];
    // The old amount leaves the actual before it is overwritten: 500 changed to 800 gives -500,
    // then +800, a net +300.
    addActual(changed.item, date.month, -changed.amount);
    changed.amount = amount;
    addActual(changed.item, date.month, amount);
    rewriteLine(line);
}

void Household::removeLine(int line) {
    if (line < 1 || line > ledger.lineCount) return;
    // Copied, not referenced, because the shift below overwrites this slot and the amount is
    // needed at the end.
    const LedgerLine gone = ledger.lines[static_cast<std::size_t>(line)];
    LedgerFile file = openMonthLedger(root_, date.year, date.month, ledger, fault_);
    for (int i = line + 1; i <= ledger.lineCount; ++i) {
        ledger.lines[static_cast<std::size_t>(i - 1)] = ledger.lines[static_cast<std::size_t>(i)];
        writeLedgerLine(file, ledger, i - 1);
    }
    --ledger.lineCount;
    closeMonthLedger(file, ledger);
    addActual(gone.item, date.month, -gone.amount);
}

bool Household::moveLine(int line, const std::string& dateKey, int month) {
    if (line < 1 || line > ledger.lineCount || month == date.month) return false;
    MonthLedger target;
    MonthMemos targetMemos;
    // The target's memos are loaded too because saveMonth writes ledger and memos together.
    mabu::loadMonth(root_, date.year, month, target, targetMemos, fault_);
    if (target.lineCount >= MaxLedgerLines) return false;
    LedgerLine moved = ledger.lines[static_cast<std::size_t>(line)];
    moved.dateKey = dateKey;
    target.lines[static_cast<std::size_t>(++target.lineCount)] = moved;
    mabu::saveMonth(root_, date.year, month, target, targetMemos, fault_);
    removeLine(line);
    // removeLine has already taken the amount off the working month, so just the target month is
    // credited here.
    addActual(moved.item, month, moved.amount);
    return true;
}

// Items outside 1-28 (tolerated in old files) have no actual.
void Household::addActual(int item, int month, float amount) {
    if (item < 1 || item > ItemCount || month < 1 || month > MonthCount) return;
    actuals.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] += amount;
}

}  // namespace mabu
