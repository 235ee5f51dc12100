// The spreadsheet's summary sheets, the sheet of the years and their charts,
// read back as the programs that open them do: every sum against the
// household's own sums of the same months, the charts in the package, and
// the workbook rendered by LibreOffice where it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "export/export_fixture.h"
#include "export/xlsx_layout.h"
#include "store/records/amount_files.h"
#include "store/household/budget_totals.h"
#include "store/records/item_master.h"
#include "store/records/ledger_reader.h"
#include "store/household/totals.h"

namespace mabu::test {
namespace {

namespace fs = std::filesystem;
using namespace summary;

// A dumped cell whose kind is "text", "number" or "formula". A text cell keeps value at 0, so a
// test that cares whether a cell is text has to look at kind and not at value.
struct Cell {
    std::string kind, text;  // text: a formula's formula
    double value = 0;
};

// Cells are looked up by sheet name and A1 reference together, since the same reference occurs on
// several sheets. The sheets list keeps the order of the dump, which the tests compare as the
// order of the tabs.
struct Workbook {
    std::vector<std::string> sheets;
    std::map<std::string, Cell> cells;  // "sheet!A1"

    // Row and column count from 0 as in libxlsxwriter, so row 0, column 0 is A1. A cell the dump
    // did not list gives nullptr, which lets a test tell an empty cell from one holding 0.
    const Cell* at(const std::string& sheet, lxw_row_t row, lxw_col_t col) const {
        const auto it = cells.find(sheet + "!" + cellName(row, col));
        return it == cells.end() ? nullptr : &it->second;
    }
    // NaN equals nothing, itself included, so an EXPECT_EQ on an absent cell fails even where the
    // expected sum is 0.
    double value(const std::string& sheet, lxw_row_t row, lxw_col_t col) const {
        const Cell* c = at(sheet, row, col);
        return c ? c->value : std::nan("");
    }
};

// Two tabs in a row give an empty field between them, which keeps the later fields at their fixed
// positions.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
}

// The cells as openpyxl reads them, formulas with the values stored.
Workbook readWorkbook(const fs::path& file) {
    ProgramCall dump;
    dump.binary = MABU_OPENPYXL_PYTHON;
    dump.args = {MABU_XLSX_CELLS, file.string()};
    const ProgramRun run = runProgram(dump);
    // EXPECT and not ASSERT, because an ASSERT can only return from a void function. After a
    // failed dump the reading goes on with whatever was printed, and the script's error text is in
    // the failure message.
    EXPECT_EQ(run.status, 0) << run.err;
    Workbook book;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        const auto f = split(line);
        // A line starting with "sheet" announces a sheet by name; the others are sheet, reference,
        // kind, text and, for a formula, the stored value.
        if (f[0] == "sheet") {
            book.sheets.push_back(f[1]);
            continue;
        }
        Cell cell{f[2], f[3]};
        // "None" stands for a formula saved without a result. It becomes NaN, so a comparison with
        // that cell's value fails instead of passing as 0.
        if (cell.kind == "formula") cell.value = f[4] == "None" ? std::nan("") : std::stod(f[4]);
        if (cell.kind == "number") cell.value = std::stod(f[3]);
        book.cells[f[0] + "!" + f[1]] = cell;
    }
    return book;
}

// Returns the chart script's output as it stands, for comparison as one string; a workbook without
// charts gives an empty one.
std::string chartsOf(const fs::path& file) {
    ProgramCall dump;
    dump.binary = MABU_OPENPYXL_PYTHON;
    dump.args = {MABU_XLSX_CHARTS, file.string()};
    const ProgramRun run = runProgram(dump);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// Runs the exporter on the fixture's household and keeps the last run, so that a test can check
// its messages after reading the workbook.
class Summary : public ExportTool {
protected:
    void SetUp() override {
        // The check comes before the base class's SetUp: GTEST_SKIP returns from here, and neither
        // the household is set up nor the test body run.
        if (std::string(MABU_OPENPYXL_PYTHON).empty())
            GTEST_SKIP() << "no python3 that can import openpyxl (Debian: python3-openpyxl for /usr/bin/python3)";
        ExportTool::SetUp();
    }

    // Puts the format and output options after the test's own and checks the exit status against
    // the one expected. The path is the same on each call and is returned even when the export
    // fails, so a test that asks whether a run wrote the file must remove the earlier one first.
    fs::path exportTo(std::vector<std::string> args, int status = 0) {
        const fs::path file = out.path() / "kakeibo.xlsx";
        args.insert(args.end(), {"--format", "xlsx", "-o", file.string()});
        last = exportRun(args);
        EXPECT_EQ(last.status, status) << last.err;
        return file;
    }

    // Holds the workbook, and in the LibreOffice test also the PDF and the program's profile.
    TempFolder out;
    ProgramRun last;
};

// The household's own figures of a year: the month's actuals rebuilt from
// its lines and the budget-versus-actual sums, as the screens have them.
struct HouseholdYear {
    ItemTable items;
    BudgetTable budgets;
    ActualsTable actuals;
    // Indexed by month number from 1; slot 0 stays unused.
    std::array<BudgetVsActual, kMonthCount + 1> sums{};
};

// The year is the household's two-digit one: 99 for 1999, 0 for 2000. The figures come from the
// ledger and budget files by way of the store's own functions, not from the workbook, so they are
// an independent check on its formulas.
HouseholdYear householdYear(const fs::path& root, int year) {
    HouseholdYear h{loadItemTable(root), loadBudgets(root, year), {}, {}};
    for (int m = 1; m <= kMonthCount; ++m) {
        MonthLedger ledger;
        // The count goes up before it is used as the index, so the first line lands in lines[1],
        // not lines[0].
        for (const LedgerLine& line : readLedgerLines(root, year, m))
            ledger.lines[static_cast<std::size_t>(++ledger.lineCount)] = line;
        // The month's actuals must be rebuilt before the next call, which takes its sums from
        // them.
        recomputeMonthActuals(ledger, m, h.actuals);
        h.sums[static_cast<std::size_t>(m)] = computeBudgetVsActual(h.items, h.budgets, h.actuals, m);
    }
    return h;
}

constexpr std::size_t at(int n) { return static_cast<std::size_t>(n); }
// Month 1 is ActualCol itself. With January in C, as the chart test expects, month 12 is eleven
// columns on, in N.
lxw_col_t actualCol(int m) { return ActualCol + static_cast<lxw_col_t>(m - 1); }
lxw_col_t budgetCol(int m) { return BudgetCol + static_cast<lxw_col_t>(m - 1); }

// Works out each summary figure from the household's files and compares it with the value stored
// in the sheet, month by month and then over the year, and afterwards checks the text of a few
// formulas and names.
TEST_F(Summary, EveryCellIsTheHouseholdsOwnSum) {
    // A name that reads like a formula stays a name.
    writeBytes(root() / "komoku.dat", sjis("1,1,\"主食\"\r\n7,0,\"住居費\"\r\n12,1,\"=1+2\"\r\n16,1,\"交際費\"\r\n"
                                           "23,1,\"給与\"\r\n"));
    const Workbook book = readWorkbook(exportTo({}));
    EXPECT_EQ(last.err, "");
    // The sheet of the years comes first, then each year's summary directly before its lines.
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"年ごと", "1999 まとめ", "1999", "2000 まとめ", "2000"}));

    struct Row {
        lxw_row_t row;
        double actual, budget, difference;  // over the year
    };
    for (const int year : {99, 0}) {
        const HouseholdYear h = householdYear(root(), year);
        const std::string sheet = std::to_string(year == 99 ? 1999 : 2000) + " まとめ";
        std::vector<Row> rows;
        // The order of rows matters below: item n is at index n - 1, followed by food at
        // kItemCount, then expense, income and balance at the next three. A row added in between
        // would shift those lookups.
        for (int item = 1; item <= kItemCount; ++item) rows.push_back({itemRow(item), 0, 0, 0});
        for (const lxw_row_t r : {FoodRow, ExpenseRow, IncomeRow, BalanceTotalRow}) rows.push_back({r, 0, 0, 0});
        for (int m = 1; m <= kMonthCount; ++m) {
            const BudgetVsActual& s = h.sums[at(m)];
            const BalanceRow balance = budgetBalanceRow(s);
            // Keyed by sheet row and holding actual, budget and difference in that order, the
            // order in which they are unpacked below.
            std::map<lxw_row_t, std::array<double, 3>> expected;
            for (int item = 1; item <= kItemCount; ++item) {
                const BudgetRow r = itemBudgetRow(s, h.budgets, h.actuals, m, item);
                expected[itemRow(item)] = {r.actual, r.budget, r.difference};
            }
            for (const auto& [row, r] : {std::pair{FoodRow, foodBudgetRow(s)}, std::pair{ExpenseRow, expenseBudgetRow(s)},
                                         std::pair{IncomeRow, incomeBudgetRow(s)}})
                expected[row] = {r.actual, r.budget, r.difference};
            expected[BalanceTotalRow] = {balance.actual, balance.budget, balance.difference};
            for (Row& row : rows) {
                const auto& [actual, budget, difference] = expected[row.row];
                EXPECT_EQ(book.value(sheet, row.row, actualCol(m)), actual) << sheet << " " << cellName(row.row, actualCol(m));
                EXPECT_EQ(book.value(sheet, row.row, budgetCol(m)), budget) << sheet << " " << cellName(row.row, budgetCol(m));
                // The year's sums add up the household's months, not the cells just read, so a
                // wrong month in the sheet cannot carry over into the expected total.
                row.actual += actual;
                row.budget += budget;
                row.difference += difference;
            }
        }
        for (const Row& row : rows) {
            EXPECT_EQ(book.value(sheet, row.row, ActualYearCol), row.actual) << sheet << " row " << row.row + 1;
            EXPECT_EQ(book.value(sheet, row.row, BudgetYearCol), row.budget) << sheet << " row " << row.row + 1;
            EXPECT_EQ(book.value(sheet, row.row, DifferenceCol), row.difference) << sheet << " row " << row.row + 1;
        }
        // The second table, which feeds the chart by item, repeats the expense items' year sums.
        for (int item = kFirstExpenseItem; item <= kLastExpenseItem; ++item) {
            const Row& row = rows[at(item - 1)];
            EXPECT_EQ(book.value(sheet, itemsRow(item), ItemsBudgetCol), row.budget) << item;
            EXPECT_EQ(book.value(sheet, itemsRow(item), ItemsActualCol), row.actual) << item;
            EXPECT_EQ(book.value(sheet, itemsRow(item), ItemsDifferenceCol), row.difference) << item;
        }
        const Row& spent = rows[at(kItemCount + 1)];
        EXPECT_EQ(book.value(sheet, ItemsTotalRow, ItemsActualCol), spent.actual);
        EXPECT_EQ(book.value(sheet, ItemsTotalRow, ItemsBudgetCol), spent.budget);

        // The sheet of the years: the summaries' year totals.
        const lxw_row_t h_row = history::HeaderRow + (year == 99 ? 1 : 2);
        const double income = rows[at(kItemCount + 2)].actual, food = rows[at(kItemCount)].actual;
        EXPECT_EQ(book.value("年ごと", h_row, history::YearCol), year == 99 ? 1999 : 2000);
        EXPECT_EQ(book.value("年ごと", h_row, history::IncomeCol), income);
        EXPECT_EQ(book.value("年ごと", h_row, history::ExpenseCol), spent.actual);
        EXPECT_EQ(book.value("年ごと", h_row, history::FoodCol), food);
        EXPECT_EQ(book.value("年ごと", h_row, history::BalanceCol), rows[at(kItemCount + 3)].actual);
        // A quotient may differ in its last bits depending on how it was computed, so it is
        // compared with a small tolerance, unlike the sums.
        EXPECT_DOUBLE_EQ(book.value("年ごと", h_row, history::FoodShareCol), food / spent.actual);
    }

    // The sums are the line sheet's own cells, picked by item number.
    const Cell* party = book.at("1999 まとめ", itemRow(16), actualCol(12));
    ASSERT_NE(party, nullptr);
    // Row 1 is the header, so 1999's three lines are rows 2 to 4. An expense item such as 16 adds
    // up column F, while 23, an income item, adds up column E.
    EXPECT_EQ(party->text, "=SUMIF('1999'!$B$2:$B$4,16,'1999'!$F$2:$F$4)");
    EXPECT_EQ(book.at("1999 まとめ", itemRow(23), actualCol(12))->text,
              "=SUMIF('1999'!$B$2:$B$4,23,'1999'!$E$2:$E$4)");
    // February 2000's lines stand after January's two and their totals row.
    EXPECT_EQ(book.at("2000 まとめ", itemRow(1), actualCol(2))->text, "=SUMIF('2000'!$B$5:$B$9,1,'2000'!$F$5:$F$9)");
    // The inactive 住居費 is shown but left out of the subtotal.
    EXPECT_EQ(book.value("2000 まとめ", itemRow(7), actualCol(1)), 80000);
    // The subtotal's formula names the cells it adds, so the item's January reference must not
    // occur in it.
    EXPECT_EQ(book.at("2000 まとめ", ExpenseRow, actualCol(1))->text.find(cellName(itemRow(7), actualCol(1))),
              std::string::npos);
    for (int m = 1; m <= kMonthCount; ++m)
        EXPECT_EQ(book.at("2000 まとめ", ExpenseRow, actualCol(m))->kind, "formula") << m;
    // The years' sheet links to the summary instead of copying the number: O is the year's total,
    // right after December in N, and row 84 is the income subtotal.
    EXPECT_EQ(book.at("年ごと", history::HeaderRow + 1, history::IncomeCol)->text, "='1999 まとめ'!$O$84");

    const Cell* name = book.at("1999 まとめ", itemRow(12), 1);
    ASSERT_NE(name, nullptr);
    // The kind decides here: a real formula would have the same text "=1+2".
    EXPECT_EQ(name->kind, "text");
    EXPECT_EQ(name->text, "=1+2");
    EXPECT_EQ(book.at("1999 まとめ", itemsRow(12), 1)->text, "=1+2");
    // Item 2 has no entry in the komoku.dat written above, so its label is made from its number.
    EXPECT_EQ(book.at("1999 まとめ", itemsRow(2), 1)->text, "科目2");  // unnamed
    for (const auto& [row, label] : {std::pair{FoodRow, "［食費小計］"}, std::pair{ExpenseRow, "［支出小計］"},
                                     std::pair{IncomeRow, "［収入小計］"}, std::pair{BalanceTotalRow, "［収 支 計］"}})
        EXPECT_EQ(book.at("2000 まとめ", row, 1)->text, label);
}

// Compares the whole chart dump at once, so a chart or series that is added, missing or in another
// order fails as well as a wrong range.
TEST_F(Summary, ChartsPointAtTheSummaryCells) {
    const fs::path file = exportTo({});
    std::string expected =
        "chart\t年ごと\tA3\n"
        "title\t年ごとの収入・支出・収支\n"
        "axis\tcatAx\t年\n"
        "axis\tvalAx\t金額（円）\n"
        "plot\tlineChart\tgrouping=standard\n"
        "series\t収入\t'年ごと'!$A$28:$A$29\t'年ごと'!$B$28:$B$29\n"
        "series\t支出\t'年ごと'!$A$28:$A$29\t'年ごと'!$C$28:$C$29\n"
        "series\t収支\t'年ごと'!$A$28:$A$29\t'年ごと'!$E$28:$E$29\n";
    // Both years share one layout, so only the sheet name and the title change. The item chart's
    // rows 90 to 111 are 22 rows, one for each expense item.
    for (const std::string year : {"1999", "2000"}) {
        const std::string s = "'" + year + " まとめ'!";
        expected += "chart\t" + year + " まとめ\tA4\n"
                    "title\t" + year + "年 月ごとの支出・予算・収入\n"
                    "axis\tcatAx\t月\n"
                    "axis\tvalAx\t金額（円）\n"
                    "plot\tbarChart\tbarDir=col\tgrouping=clustered\toverlap=100\n"
                    "series\t支出合計\t" + s + "$C$53:$N$53\t" + s + "$C$77:$N$77\n"
                    "series\tうち食費\t" + s + "$C$53:$N$53\t" + s + "$C$60:$N$60\n"
                    "series\t予算（支出）\t" + s + "$C$53:$N$53\t" + s + "$Q$77:$AB$77\n"
                    "series\t収入\t" + s + "$C$53:$N$53\t" + s + "$C$84:$N$84\n"
                    "chart\t" + year + " まとめ\tA28\n"
                    "title\t" + year + "年 支出科目ごとの予算と実績\n"
                    "axis\tcatAx\t科目\n"
                    "axis\tvalAx\t金額（円）\n"
                    "plot\tbarChart\tbarDir=col\tgrouping=clustered\n"
                    "series\t予算\t" + s + "$B$90:$B$111\t" + s + "$C$90:$C$111\n"
                    "series\t実績\t" + s + "$B$90:$B$111\t" + s + "$D$90:$D$111\n";
    }
    EXPECT_EQ(chartsOf(file), expected);

    // What the ranges point at: the month names, the rows the titles say.
    const Workbook book = readWorkbook(file);
    // The map's own at throws when a cell is missing, which fails the test without a null check.
    EXPECT_EQ(book.cells.at("1999 まとめ!C53").text, "1月");
    EXPECT_EQ(book.cells.at("1999 まとめ!N53").text, "12月");
    EXPECT_EQ(book.cells.at("1999 まとめ!Q53").text, "1月");
    EXPECT_EQ(book.cells.at("1999 まとめ!B77").text, "［支出小計］");
    EXPECT_EQ(book.cells.at("1999 まとめ!B60").text, "［食費小計］");
    EXPECT_EQ(book.cells.at("1999 まとめ!B84").text, "［収入小計］");
    EXPECT_EQ(book.cells.at("1999 まとめ!B90").text, "主食");
    EXPECT_EQ(book.cells.at("1999 まとめ!A111").value, 22);
    EXPECT_EQ(book.cells.at("年ごと!E27").text, "収支");
}

// One year and one month: no sheet of the years, and months not exported
// are left empty rather than shown as nothing spent.
TEST_F(Summary, HoldsOnlyTheMonthsExported) {
    const fs::path file = exportTo({"--year", "99", "--month", "12"});
    const Workbook book = readWorkbook(file);
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"1999 まとめ", "1999"}));
    // nullptr means that no cell is there at all; a 0 would read as a month in which nothing was
    // spent.
    EXPECT_EQ(book.at("1999 まとめ", itemRow(1), actualCol(1)), nullptr);
    EXPECT_EQ(book.at("1999 まとめ", ExpenseRow, budgetCol(11)), nullptr);
    EXPECT_EQ(book.value("1999 まとめ", itemRow(1), actualCol(12)), 1500);
    EXPECT_EQ(book.value("1999 まとめ", itemRow(1), ActualYearCol), 1500);
    // December's budget alone, 1219. January's for the same item and year is 1109, as the next
    // test has it, and must not be added in.
    EXPECT_EQ(book.value("1999 まとめ", itemRow(1), BudgetYearCol), 1000 + 120 + 99);
    EXPECT_EQ(chartsOf(file).find("年ごと"), std::string::npos);
}

TEST_F(Summary, BudgetFilesMissingOrDamaged) {
    // A missing budget file is only a warning: the export still ends with status 0 and writes
    // zeros for that year, while 1999 keeps its budgets.
    fs::remove(budgetPath(root(), 0));
    Workbook book = readWorkbook(exportTo({}));
    EXPECT_EQ(last.err, "mabu-export: warning: MAB00/yosdt: no budget file; the year's summary shows its budgets as 0\n");
    EXPECT_EQ(book.value("2000 まとめ", itemRow(1), budgetCol(1)), 0);
    EXPECT_EQ(book.value("1999 まとめ", itemRow(1), budgetCol(1)), 1000 + 10 + 99);

    // A file that is there but ends too early is an error, unlike a missing one: status 1 and no
    // workbook.
    writeBytes(budgetPath(root(), 0), " 1 2 3\r\n");
    // The first export left a workbook at this path; without removing it the check that none was
    // written would fail.
    fs::remove(out.path() / "kakeibo.xlsx");
    const fs::path file = exportTo({}, 1);
    EXPECT_EQ(last.err, "mabu-export: MAB00/yosdt: ファイルの終わりに達しました(ERR=62) (--no-charts writes the lines "
                        "without the budgets)\n");
    EXPECT_FALSE(fs::exists(file));
    // The lines alone do not need them.
    book = readWorkbook(exportTo({"--no-charts"}));
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"1999", "2000"}));
    EXPECT_EQ(chartsOf(out.path() / "kakeibo.xlsx"), "");
}

// The workbook as LibreOffice draws it: a page for each chart, headed by
// its title, and the years in the text.
TEST_F(Summary, LibreOfficeDrawsAPagePerChart) {
    // Needed on top of the fixture's own check, as this test also depends on two programs that the
    // other tests do without.
    if (std::string(MABU_SOFFICE).empty() || std::string(MABU_PDFTOTEXT).empty())
        GTEST_SKIP() << "no LibreOffice (soffice) or pdftotext: scripts/mabu.sh test installs libreoffice-calc-nogui";
    const fs::path file = exportTo({});
    ProgramCall convert;
    convert.binary = MABU_SOFFICE;
    convert.args = {"-env:UserInstallation=file://" + (out.path() / "profile").string(), "--headless",
                    "--convert-to", "pdf", "--outdir", out.path().string(), file.string()};
    convert.env["HOME"] = out.path().string();
    convert.limit = std::chrono::seconds(120);
    const ProgramRun converted = runProgram(convert);
    // Checked before the status, so that running out of the 120 seconds shows up as such.
    ASSERT_FALSE(converted.timedOut);
    ASSERT_EQ(converted.status, 0) << converted.err;
    // LibreOffice names the PDF after the workbook, with only the extension changed.
    const fs::path pdf = out.path() / "kakeibo.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << converted.out << converted.err;

    ProgramCall text;
    text.binary = MABU_PDFTOTEXT;
    text.args = {pdf.string(), "-"};
    const ProgramRun all = runProgram(text);
    ASSERT_EQ(all.status, 0) << all.err;
    // Pages as pdftotext ends them, with a form feed.
    std::vector<std::string> pages;
    std::istringstream in(all.out);
    for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
    const std::vector<std::string> titles = {"年ごとの収入・支出・収支", "1999年 月ごとの支出・予算・収入",
                                             "1999年 支出科目ごとの予算と実績", "2000年 月ごとの支出・予算・収入",
                                             "2000年 支出科目ごとの予算と実績"};
    std::set<std::size_t> chartPages;
    for (const std::string& title : titles) {
        // pdftotext may set a space between a number and the text after it.
        std::string loose = title;
        // The four digits fill bytes 0 to 3, so "年 " at 4 means a title that starts with a year:
        // "1999年 月ごと" also gets the form "1999 年 月ごと". The title of the years' chart has no such
        // place and stays as it is.
        if (const auto at = loose.find("年 "); at == 4) loose.replace(4, 0, " ");
        // One past the last page means not found. If a title is on several pages, the last of them
        // counts.
        std::size_t found = pages.size();
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (pages[p].find(title) != std::string::npos || pages[p].find(loose) != std::string::npos) found = p;
        ASSERT_LT(found, pages.size()) << title << "\n" << all.out;
        // The insert fails when an earlier title was already found on this page, which is how two
        // charts on one page are noticed.
        EXPECT_TRUE(chartPages.insert(found).second) << title << " shares a page";
    }
    for (const char* year : {"1999", "2000"}) EXPECT_NE(all.out.find(year), std::string::npos) << year;
}

}  // namespace
}  // namespace mabu::test
