/*
 * Checks how command-line arguments become export options and which argument lists are refused.
 * parseExportOptions returns an empty result on failure and puts the reason in the error passed to
 * it, so the accepted lists are judged by the fields of the result and the refused ones by its
 * absence together with a message.
 */
#include "export/export_options.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(ExportOptions, Parses) {
    UsageError error;
    auto o = parseExportOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->format, ExportFormat::Csv);
    EXPECT_TRUE(o->years.empty());
    EXPECT_FALSE(o->month || o->output || o->household);

    // Values may follow as the next argument or after "=", and both forms mix freely. The years
    // keep the order in which they were first named, here 99 before 0; sorting them is not the
    // parser's part.
    o = parseExportOptions({"--format", "qif", "--year", "99", "--year=0", "--year", "99", "--month", "12", "-o",
                            "out.qif", "--household", "h"},
                           error);
    ASSERT_TRUE(o) << error.message;
    EXPECT_EQ(o->format, ExportFormat::Qif);
    EXPECT_EQ(o->years, (std::vector<int>{99, 0}));  // a repeat counts once
    EXPECT_EQ(o->month, 12);
    EXPECT_EQ(o->output, std::filesystem::path("out.qif"));
    EXPECT_EQ(o->household, std::filesystem::path("h"));
    EXPECT_EQ(parseExportOptions({"--format=homebank"}, error)->format, ExportFormat::HomeBank);
    EXPECT_EQ(parseExportOptions({"--format=ofx"}, error)->format, ExportFormat::Ofx);
    EXPECT_EQ(parseExportOptions({"--format", "xlsx"}, error)->format, ExportFormat::Xlsx);
    o = parseExportOptions({"--header", "en", "--bom"}, error);
    ASSERT_TRUE(o) << error.message;
    EXPECT_EQ(o->header, CsvHeader::English);
    EXPECT_TRUE(o->bom);
    EXPECT_EQ(parseExportOptions({}, error)->header, CsvHeader::Japanese);
    EXPECT_TRUE(parseExportOptions({"--format", "xlsx"}, error)->charts);
    // --no-charts is accepted before the format is known, so whether it suits the format cannot be
    // decided until the remaining arguments have been read.
    EXPECT_FALSE(parseExportOptions({"--no-charts", "--format", "xlsx"}, error)->charts);
    // "-" is standard output, as no -o at all.
    EXPECT_FALSE(parseExportOptions({"-o", "x.csv", "-o", "-"}, error)->output);
    EXPECT_EQ(parseExportOptions({"-o", "家計簿.csv"}, error)->output, std::filesystem::path(u8"家計簿.csv"));  // UTF-8, on Windows too

    // Years run from 0 to 99 and months from 1 to 12. A number must fill its whole argument, so
    // "1x" fails, and a flag takes no value, so "--bom=1" fails too.
    const std::vector<std::vector<std::string>> bad = {
        {"--format", "xls"}, {"--format"}, {"--year", "100"}, {"--year", "1993"}, {"--year", "-1"},
        {"--year", "ab"},    {"--year"},   {"--month", "0"},  {"--month", "13"},  {"--month", "1x"},
        {"-o"},              {"-o", ""},   {"--what"},
        {"--header", "fr"},  {"--header"}, {"--bom=1"},
        // The header and the mark are the CSV's alone.
        {"--format", "homebank", "--bom"}, {"--format", "qif", "--header", "en"},
        // The charts are the spreadsheet's.
        {"--no-charts"}, {"--format", "csv", "--no-charts"}, {"--format", "xlsx", "--no-charts=1"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parseExportOptions(args, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.message.empty());
    }
}

// A note starting with "=" stays so in the CSV; --help says how a
// spreadsheet reads it right.
TEST(ExportOptions, HelpSendsSpreadsheetsToTheXlsxForm) {
    const std::string help = exportHelp();
    EXPECT_NE(help.find("\"=\""), std::string::npos) << help;
    EXPECT_NE(help.find("open --format xlsx"), std::string::npos) << help;
    EXPECT_NE(help.find("formulas off"), std::string::npos) << help;
}

}  // namespace
}  // namespace mabu
