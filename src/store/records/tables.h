#pragma once
// The household tables held in memory, mirroring the data files.
// Item, month, line and day numbers count from 1 as in the files; slot 0 of
// each array is a spare row so that a number can index the array directly.
#include <array>
#include <cstddef>
#include <string>

namespace mabu {

constexpr int kItemCount = 28;
constexpr int kMonthCount = 12;
constexpr int kMaxLedgerLines = 300;
constexpr int kMemoDays = 31;

constexpr int kFirstFoodItem = 1, kLastFoodItem = 6;
constexpr int kFirstExpenseItem = 1, kLastExpenseItem = 22;
constexpr int kFirstIncomeItem = 23, kLastIncomeItem = 28;

constexpr std::size_t kDateKeyBytes = 4;
constexpr std::size_t kNoteBytes = 40;
constexpr std::size_t kMemoBytes = 70;

struct ItemRow {
    std::string name;  // Shift-JIS
    float active = 0;  // the item is active exactly when this equals 1
};

// Rows 0 to 28; row 0 may be named by the item master but is never shown.
struct ItemTable {
    std::array<ItemRow, kItemCount + 1> rows{};
};

constexpr bool isActiveItem(const ItemTable& table, int item) {
    return item >= 0 && item <= kItemCount && table.rows[static_cast<std::size_t>(item)].active == 1.0f;
}

// amounts[item][month], item 1-28, month 1-12, whole yen. Budgets are
// amounts as entered, single precision; actuals are sums of the month's
// lines, held exactly.
struct AmountTable {
    std::array<std::array<double, kMonthCount + 1>, kItemCount + 1> amounts{};
};
using BudgetTable = AmountTable;
using ActualsTable = AmountTable;

struct LedgerLine {
    std::string dateKey;  // "MMDD", four bytes once read from a file
    int item = 0;         // 1-28 (0 is tolerated in old files)
    float amount = 0;
    std::string note;     // Shift-JIS, space padded to 40 bytes once read
};

// lines[1] to lines[lineCount] are the month's lines in file order; lines
// beyond the count keep whatever they held before.
struct MonthLedger {
    int lineCount = 0;
    std::array<LedgerLine, kMaxLedgerLines + 1> lines{};
};

// texts[d] is the memo of day d (1-31): the 70 bytes as read.
struct MonthMemos {
    std::array<std::string, kMemoDays + 1> texts{};
};

}  // namespace mabu
