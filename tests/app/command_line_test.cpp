#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(CommandLine, WindowOptions) {
    UsageError error;
    auto o = parseWindowOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->household);
    EXPECT_FALSE(o->help || o->version);

    o = parseWindowOptions({"--household", "/h/a b"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("/h/a b"));
    o = parseWindowOptions({"--household=rel"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("rel"));
    EXPECT_TRUE(parseWindowOptions({"-h"}, error)->help);
    EXPECT_TRUE(parseWindowOptions({"--version"}, error)->version);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--household"}, {"--household="}, {"--bogus"}, {"file"}, {"--help=1"}}) {
        EXPECT_FALSE(parseWindowOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(CommandLine, WindowScale) {
    UsageError error;
    EXPECT_FALSE(parseWindowOptions({}, error)->scale);
    EXPECT_EQ(parseWindowOptions({"--scale", "3"}, error)->scale, 3);
    EXPECT_TRUE(parseWindowOptions({"--scale=fit"}, error)->scaleFit);
    const auto last = parseWindowOptions({"--scale", "fit", "--scale", "2"}, error);  // the last one counts
    EXPECT_EQ(last->scale, 2);
    EXPECT_FALSE(last->scaleFit);
    for (const char* bad : {"0", "9", "1.5", "Fit", ""}) {
        EXPECT_FALSE(parseWindowOptions({"--scale", bad}, error)) << bad;
        EXPECT_NE(error.message.find("--scale"), std::string::npos);
    }
    EXPECT_FALSE(parseWindowOptions({"--scale"}, error));
}

TEST(CommandLine, ScriptOptions) {
    UsageError error;
    auto o = parseScriptOptions({"s.txt"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->script, std::filesystem::path("s.txt"));
    EXPECT_FALSE(o->printer);
    o = parseScriptOptions({"--printer", "p.bin", "s.txt"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->printer, std::filesystem::path("p.bin"));
    EXPECT_EQ(parseScriptOptions({"s.txt", "--printer=q"}, error)->printer, std::filesystem::path("q"));
    EXPECT_TRUE(parseScriptOptions({"--help"}, error)->help);
    EXPECT_TRUE(parseScriptOptions({"--version"}, error)->version);
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"a", "b"}, {"--printer"}, {"--printer", "s"},
                                               {"--household", "h", "s"}, {"-x", "s"}}) {
        EXPECT_FALSE(parseScriptOptions(bad, error)) << (bad.empty() ? "(none)" : bad[0]);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(CommandLine, ExportOptions) {
    UsageError error;
    auto o = parseExportOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->format, ExportFormat::Csv);
    EXPECT_TRUE(o->years.empty());
    EXPECT_FALSE(o->month || o->output || o->household);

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

    const std::vector<std::vector<std::string>> bad = {
        {"--format", "xls"}, {"--format"}, {"--year", "100"}, {"--year", "1993"}, {"--year", "-1"},
        {"--year", "ab"},    {"--year"},   {"--month", "0"},  {"--month", "13"},  {"--month", "1x"},
        {"-o"},              {"-o", ""},   {"--what"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parseExportOptions(args, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace mabu
