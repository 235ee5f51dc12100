// The OFX and the spreadsheet opened by the readers the other programs
// use: libofx (GnuCash, HomeBank and KMyMoney import OFX through it) and
// openpyxl. Every transaction and every cell is compared with the CSV.
#include <libofx/libofx.h>

#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "export/export_fixture.h"

namespace mabu::test {
namespace {

// The fields of one CSV line of the golden file (RFC 4180 quoting).
std::vector<std::string> csvFields(const std::string& line) {
    // One empty field is there from the start, so a trailing comma yields an empty last field, as
    // for a line without a note.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside quotes stands for one and must be tried before the single quote
        // below, or it would close and reopen the field and lose the character. In "a ""b""" the
        // last three quotes give one quote and then the closing one.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The golden CSV's lines as fields: date, item, name, group, amount, note.
std::vector<std::vector<std::string>> csvRows() {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(golden("ledger.csv"));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line, which would otherwise end up in the
        // note, the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(csvFields(line));
    }
    return rows;
}

// Collects what libofx reports while it parses, in the order the callbacks arrive.
struct OfxRead {
    std::vector<OfxAccountData> accounts;
    std::vector<OfxStatementData> statements;
    std::vector<OfxTransactionData> transactions;
};

OfxRead readOfx(const fs::path& file) {
    ofx_INFO_msg = ofx_STATUS_msg = ofx_WARNING_msg = 0;  // libofx's console chatter
    OfxRead read;
    LibofxContextPtr context = libofx_get_new_context();
    // The callbacks are C function pointers, so the lambdas capture nothing and reach the result
    // through the user pointer. They return 0 by way of the comma operator, and must be set before
    // libofx_proc_file, which calls them.
    ofx_set_account_cb(
        context, [](const OfxAccountData data, void* r) { return static_cast<OfxRead*>(r)->accounts.push_back(data), 0; },
        &read);
    ofx_set_statement_cb(
        context,
        [](const OfxStatementData data, void* r) { return static_cast<OfxRead*>(r)->statements.push_back(data), 0; },
        &read);
    ofx_set_transaction_cb(
        context,
        [](const OfxTransactionData data, void* r) {
            return static_cast<OfxRead*>(r)->transactions.push_back(data), 0;
        },
        &read);
    libofx_proc_file(context, file.c_str(), OFX);
    libofx_free_context(context);
    return read;
}

// Reading the time as UTC keeps the machine's time zone from moving a date across midnight.
std::string utcDate(std::time_t t) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

TEST_F(ExportTool, OfxReadsBackThroughLibofx) {
    TempFolder elsewhere;
    const fs::path file = elsewhere.path() / "kakeibo.ofx";
    const ProgramRun run = exportRun({"--format", "ofx", "-o", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const OfxRead read = readOfx(file);

    ASSERT_EQ(read.accounts.size(), 1u);
    EXPECT_TRUE(read.accounts[0].account_type_valid);
    EXPECT_EQ(read.accounts[0].account_type, OfxAccountData::OFX_CHECKING);
    EXPECT_STREQ(read.accounts[0].currency, "JPY");
    ASSERT_EQ(read.statements.size(), 1u);
    EXPECT_STREQ(read.statements[0].currency, "JPY");
    // The statement spans the months read, January 1999 to December 2000.
    EXPECT_EQ(utcDate(read.statements[0].date_start), "1999-01-01");
    EXPECT_EQ(utcDate(read.statements[0].date_end), "2000-12-31");
    const auto rows = csvRows();
    double sum = 0;
    for (const auto& row : rows) sum += std::stod(row[4]);
    EXPECT_DOUBLE_EQ(read.statements[0].ledger_balance, sum);

    ASSERT_EQ(read.transactions.size(), rows.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OfxTransactionData& t = read.transactions[i];
        const auto& row = rows[i];
        SCOPED_TRACE(row[0] + " " + row[5]);
        EXPECT_EQ(utcDate(t.date_posted), row[0]);
        EXPECT_DOUBLE_EQ(t.amount, std::stod(row[4]));
        EXPECT_EQ(t.transactiontype, t.amount < 0 ? OFX_DEBIT : OFX_CREDIT);
        EXPECT_STREQ(t.name, row[2].c_str());
        // Also an empty one: KMyMoney puts the name into a memo left out.
        ASSERT_TRUE(t.memo_valid);
        EXPECT_EQ(std::string(t.memo), row[5]);
        ASSERT_TRUE(t.fi_id_valid);
        EXPECT_TRUE(ids.insert(t.fi_id).second) << "a second transaction with the id " << t.fi_id;
    }
    // The ids are the lines' own: exporting the year alone gives its lines
    // the same ids again, so importing both adds nothing twice.
    const ProgramRun year = exportRun({"--format", "ofx", "--year", "00", "-o", file.string()});
    ASSERT_EQ(year.status, 0) << year.err;
    const OfxRead again = readOfx(file);
    ASSERT_EQ(again.transactions.size(), 7u);
    for (const OfxTransactionData& t : again.transactions) EXPECT_TRUE(ids.count(t.fi_id)) << t.fi_id;
}

// A statement of some months ends on the household's balance at its end,
// with the months left out counted: 1999's lines net 245,500.
TEST_F(ExportTool, OfxStatementOfSomeMonthsEndsOnTheHouseholdsBalance) {
    struct Case {
        std::vector<std::string> args;
        double balance;
    };
    const Case cases[] = {
        {{"--year", "99"}, 245500},
        {{"--year", "00", "--month", "1"}, 245500 - 80000 + 200},
        {{"--year", "00", "--month", "2"}, 163300},
        {{"--month", "1"}, 245500 - 80000 + 200},  // January 2000 is the last month written
        {{"--year", "00"}, 163300},
    };
    TempFolder elsewhere;
    const fs::path file = elsewhere.path() / "part.ofx";
    for (const Case& c : cases) {
        std::vector<std::string> args{"--format", "ofx", "-o", file.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = exportRun(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const OfxRead read = readOfx(file);
        ASSERT_EQ(read.statements.size(), 1u);
        ASSERT_TRUE(read.statements[0].ledger_balance_valid);
        EXPECT_EQ(read.statements[0].ledger_balance, c.balance) << c.args[0] << " " << c.args[1];
    }
}

// A damaged month outside those asked for still leaves the balance unknown:
// nothing is written, and the message says why that file counts.
TEST_F(ExportTool, OfxStatementBalanceStopsAtADamagedEarlierMonth) {
    std::string bytes = readBytes(ledgerPath(root(), 99, 12));
    putInt16(bytes, 0, 301);
    writeBytes(ledgerPath(root(), 99, 12), bytes);
    const ProgramRun run = exportRun({"--format", "ofx", "--year", "00"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("MAB99/mdat12: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("balance counts every earlier month"), std::string::npos) << run.err;
    EXPECT_EQ(exportRun({"--year", "00"}).status, 0) << "the CSV needs no balance";
}

// Formats as the writer sets them.
constexpr const char* kYen = "\"¥\"#,##0;\"¥\"\\-#,##0";

// What the openpyxl dump (xlsx_cells.py) must print for the golden CSV:
// a sheet a year, the lines month by month, each month closed by its sums.
std::string expectedCells() {
    // The lambdas below share year, row, month and sums by reference, so the order of calls
    // matters: a month must be closed while year and row still belong to its sheet.
    std::string out;
    std::string year;
    int row = 0, first = 0;
    std::string month;
    double income = 0, expense = 0;
    const auto cell = [&](char column, const std::string& kind, const std::string& value, const std::string& format,
                          bool bold) {
        out += year + '\t' + column + std::to_string(row) + '\t' + kind + '\t' + value + '\t' + format + '\t' +
               (bold ? "bold" : "plain") + '\n';
    };
    const auto number = [](double v) { return std::to_string(static_cast<long long>(v)); };
    const auto closeMonth = [&] {
        // Nothing is open before the first line, nor when a new year has just closed the month and
        // the month check below calls again.
        if (month.empty()) return;
        ++row;
        cell('C', "text", year + "年" + std::to_string(std::stoi(month)) + "月計", "General", true);
        // The range runs from the month's first line to the row above the sums. In the 2000 sheet
        // January fills rows 2 and 3 with its sums in row 4, so February spans rows 5 to 9 and row
        // 10 gets =SUM(E5:E9), followed by the expected result.
        const std::string range = std::to_string(first) + ":";
        cell('E', "formula", "=SUM(E" + range + "E" + std::to_string(row - 1) + ")\t" + number(income), kYen, true);
        cell('F', "formula", "=SUM(F" + range + "F" + std::to_string(row - 1) + ")\t" + number(expense), kYen, true);
        // Clearing also makes the next line open a month when it has the same month number in
        // another year.
        month.clear();
    };
    for (const auto& r : csvRows()) {
        if (r[0].substr(0, 4) != year) {
            closeMonth();
            year = r[0].substr(0, 4);
            out += "sheet\t" + year + "\tA2\n";
            row = 1;
            const char* header[] = {"日付", "科目番号", "科目", "区分", "収入", "支出", "明細"};
            for (int c = 0; c < 7; ++c) cell(static_cast<char>('A' + c), "text", header[c], "General", true);
        }
        if (r[0].substr(5, 2) != month) {
            closeMonth();
            month = r[0].substr(5, 2);
            first = row + 1;
            income = expense = 0;
        }
        ++row;
        cell('A', "date", r[0] + " 00:00:00", "yyyy-mm-dd", false);
        cell('B', "number", r[1], "General", false);
        // Empty names, groups and notes have no cell, so no line is expected for them.
        if (!r[2].empty()) cell('C', "text", r[2], "General", false);
        if (!r[3].empty()) cell('D', "text", r[3], "General", false);
        const double amount = std::stod(r[4]);
        if (r[3] == "収入") {
            cell('E', "number", number(amount), kYen, false);
            income += amount;
        } else {
            // Expenses are negative in the CSV and positive in their own column; a refund comes
            // out negative here and lowers the month's sum.
            cell('F', "number", number(-amount), kYen, false);
            expense -= amount;
        }
        if (!r[5].empty()) cell('G', "text", r[5], "General", false);
    }
    // The last month has no later line to close it.
    closeMonth();
    return out;
}

TEST_F(ExportTool, SpreadsheetReadsBackThroughOpenpyxl) {
    if (std::string(MABU_OPENPYXL_PYTHON).empty())
        GTEST_SKIP() << "no python3 that can import openpyxl (Debian: python3-openpyxl for /usr/bin/python3)";
    TempFolder elsewhere;
    const fs::path file = elsewhere.path() / "kakeibo.xlsx";
    ProgramCall dump;
    dump.binary = MABU_OPENPYXL_PYTHON;

    // The sheets of lines alone, as the workbook had them before its summaries.
    ProgramRun run = exportRun({"--format", "xlsx", "--no-charts", "-o", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    dump.args = {MABU_XLSX_CELLS, file.string()};
    const ProgramRun cells = runProgram(dump);
    ASSERT_EQ(cells.status, 0) << cells.err;
    EXPECT_EQ(cells.out, expectedCells());

    // With the summaries between them the same sheets are unchanged.
    run = exportRun({"--format", "xlsx", "-o", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    dump.args = {MABU_XLSX_CELLS, file.string(), "1999", "2000"};
    const ProgramRun lineSheets = runProgram(dump);
    ASSERT_EQ(lineSheets.status, 0) << lineSheets.err;
    EXPECT_EQ(lineSheets.out, expectedCells());

    // Standard output carries the same workbook.
    const ProgramRun piped = exportRun({"--format", "xlsx"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    writeBytes(file, piped.out);
    EXPECT_EQ(runProgram(dump).out, lineSheets.out);
}

}  // namespace
}  // namespace mabu::test
