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

void Household::loadWorkingMonth() {
    loadMonth();
    recomputeMonthActuals(ledger, date.month, actuals);
}

void Household::loadYearTables() {
    budgets = loadBudgets(root_, date.year);
    actuals = loadActuals(root_, date.year);
}

void Household::reloadYear() {
    loadYearTables();
    loadWorkingMonth();
}

void Household::saveMonth() {
    if (!monthLoaded_) return;
    mabu::saveMonth(root_, date.year, date.month, ledger, memos, fault_);
}

void Household::saveMemos() { mabu::saveMemos(root_, date.year, date.month, memos, fault_); }

void Household::saveBudgets() { mabu::saveBudgets(root_, date.year, budgets, fault_); }

void Household::saveActuals() { mabu::saveActuals(root_, date.year, actuals, fault_); }

bool Household::book(const LedgerLine& line) {
    if (!addLedgerLine(root_, date.year, date.month, ledger, line, fault_)) return false;
    if (line.item >= 1 && line.item <= ItemCount)
        actuals.amounts[static_cast<std::size_t>(line.item)][static_cast<std::size_t>(date.month)] += line.amount;
    return true;
}

}  // namespace mabu
