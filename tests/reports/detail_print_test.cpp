/*
 * Compares whole detail print jobs, byte for byte, with jobs put together from literal column
 * text. ledgerOf builds a month's lines in entry order, sampleItems gives the item names, and
 * detailJob wraps the expected rows in the heading and the closing rule. The rows carry running
 * balances worked out by hand, so one comparison covers the sort, the choice of income or expense
 * column and the arithmetic.
 */
#include "reports/detail_print.h"

#include <gtest/gtest.h>

#include <vector>

#include "print_fixtures.h"

namespace mabu {
namespace {

using test::padded;

const std::string kDoubleRule = " " + std::string(78, '=');
const std::string kThinRule = " " + std::string(78, '-');

// Columns: date 3-6, name 8-17, income 19-24 or expense 26-31, balance
// 33-38, note from 40; wider numbers (with "%") push the rest right.
std::string incomeRow(const char* date, const char* name, const char* amount, const char* balance,
                      const char* note) {
    return std::string("  ") + date + " " + padded(name, 10) + " " + amount + "        " + balance + " " +
           padded(note, 40);
}
std::string expenseRow(const char* date, const char* name, const char* amount, const char* balance,
                       const char* note) {
    return std::string("  ") + date + " " + padded(name, 10) + "        " + amount + " " + balance + " " +
           padded(note, 40);
}

std::string detailJob(const std::string& title, const std::vector<std::string>& rows) {
    std::string job = test::jobOf({test::dateLine("1993-05-17"), title, kDoubleRule,
                                   sjis("  日付　　科目　　　入金　 出金　 残金　　　　　　　明細"), kThinRule});
    job.pop_back();  // the form feed comes after the rows
    for (const std::string& row : rows) job += row + "\r\n";
    return job + kDoubleRule + "\r\n\f";
}

ItemTable sampleItems() {
    ItemTable items;
    const std::pair<int, const char*> names[] = {{1, "主食"}, {5, "外食"},  {6, "その他食費"},
                                                 {22, "雑費"}, {23, "給与"}, {24, "賞与"}};
    // Stored under the item number itself, so item 23 on a ledger line finds 給与.
    for (const auto& [item, name] : names) items.rows[static_cast<std::size_t>(item)] = {sjis(name), 1};
    return items;
}

MonthLedger ledgerOf(std::initializer_list<LedgerLine> lines) {
    MonthLedger ledger;
    for (const LedgerLine& line : lines) {
        // Lines count from 1: the counter goes up before it serves as the index, so slot 0 is not
        // filled. A case must not list more lines than ledger.lines has room for.
        LedgerLine& slot = ledger.lines[static_cast<std::size_t>(++ledger.lineCount)];
        slot = line;
        // The cases write notes in UTF-8; this turns them into the 40 Shift-JIS bytes a ledger
        // line carries.
        slot.note = padded(line.note, 40);
    }
    return ledger;
}

const std::string kMayTitle = "          " + sjis("【  　５月度分　明細データ  】");
const std::string kDecemberTitle = "          " + sjis("【  １２月度分　明細データ  】");

TEST(ReportsDetailPrint, WholeJobsFromKnownLedgers) {
    struct Case {
        const char* what;
        int month;
        MonthLedger ledger;
        std::string title;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a month without lines", 5, ledgerOf({}), kMayTitle, {}},
        {"income, then two expenses on later days",
         5,
         ledgerOf({{"0501", 23, 250000, "給料"}, {"0503", 1, 3000, "米"}, {"0510", 5, 4500, ""}}),
         kMayTitle,
         {incomeRow("0501", "給与", "250000", "250000", "給料"),
          expenseRow("0503", "主食", "  3000", "247000", "米"),
          expenseRow("0510", "外食", "  4500", "242500", "")}},
        // The exchange sort swaps the first 1210 line behind the second;
        // the balance follows the printed order. A refund on an expense
        // item raises the balance.
        {"lines entered out of date order",
         12,
         ledgerOf({{"1210", 1, 1000, "first"},
                   {"1210", 5, 2000, "second"},
                   {"1205", 24, 300000, "bonus"},
                   {"1215", 22, -500, "refund"}}),
         kDecemberTitle,
         {incomeRow("1205", "賞与", "300000", "300000", "bonus"),
          expenseRow("1210", "外食", "  2000", "298000", "second"),
          expenseRow("1210", "主食", "  1000", "297000", "first"),
          expenseRow("1215", "雑費", "  -500", "297500", "refund")}},
        {"amounts and balances too wide for six places",
         5,
         ledgerOf({{"0520", 24, 1000000, "big"}, {"0521", 22, 1100000, "bigger"}, {"0522", 6, 1, ""}}),
         kMayTitle,
         {incomeRow("0520", "賞与", "%1000000", "%1000000", "big"),
          expenseRow("0521", "雑費", "%1100000", "%-100000", "bigger"),
          expenseRow("0522", "その他食費", "     1", "%-100001", "")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detailPrintJob(c.ledger, sampleItems(), c.month, "1993-05-17"),
                  detailJob(c.title, c.rows))
            << c.what;
}

// The two lines are out of date order, so a sort done on the caller's own ledger would exchange
// them and show here.
TEST(ReportsDetailPrint, LeavesTheLedgerInItsOwnOrder) {
    MonthLedger ledger = ledgerOf({{"0510", 1, 1, ""}, {"0501", 1, 2, ""}});
    detailPrintJob(ledger, sampleItems(), 5, "1993-05-17");
    EXPECT_EQ(ledger.lines[1].dateKey, "0510");
    EXPECT_EQ(ledger.lines[2].dateKey, "0501");
}

}  // namespace
}  // namespace mabu
