/*
 * Checks two command line parsers, one for the window options and one for the script options.
 * Either gives an empty result for a line it refuses and leaves a message in the UsageError passed
 * to it. Accepted lines are checked through the parsed fields.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(AppCommandLine, WindowOptions) {
    UsageError error;
    auto o = parseWindowOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->household);
    EXPECT_FALSE(o->help || o->version);

    // A value may be the next argument or follow an equals sign; the blank in the path has to
    // survive.
    o = parseWindowOptions({"--household", "/h/a b"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("/h/a b"));
    o = parseWindowOptions({"--household=rel"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("rel"));
    EXPECT_TRUE(parseWindowOptions({"-h"}, error)->help);
    EXPECT_TRUE(parseWindowOptions({"--version"}, error)->version);

    // An option without its value, one with an empty value, an unknown option, a stray file name,
    // and a value given to a plain flag.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--household"}, {"--household="}, {"--bogus"}, {"file"}, {"--help=1"}}) {
        EXPECT_FALSE(parseWindowOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(AppCommandLine, WindowScale) {
    UsageError error;
    EXPECT_FALSE(parseWindowOptions({}, error)->scale);
    EXPECT_EQ(parseWindowOptions({"--scale", "3"}, error)->scale, 3);
    EXPECT_TRUE(parseWindowOptions({"--scale=fit"}, error)->scaleFit);
    const auto last = parseWindowOptions({"--scale", "fit", "--scale", "2"}, error);  // the last one counts
    EXPECT_EQ(last->scale, 2);
    // Number and fit are separate fields, so the later number must also clear the earlier fit.
    EXPECT_FALSE(last->scaleFit);
    // The word fit is matched in lower case only, and the message has to name the option at fault.
    for (const char* bad : {"0", "9", "1.5", "Fit", ""}) {
        EXPECT_FALSE(parseWindowOptions({"--scale", bad}, error)) << bad;
        EXPECT_NE(error.message.find("--scale"), std::string::npos);
    }
    EXPECT_FALSE(parseWindowOptions({"--scale"}, error));
}

TEST(AppCommandLine, ScriptOptions) {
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
    // In the pair "--printer", "s" the s is taken as the printer's value, which leaves no script.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"a", "b"}, {"--printer"}, {"--printer", "s"},
                                               {"--household", "h", "s"}, {"-x", "s"}}) {
        EXPECT_FALSE(parseScriptOptions(bad, error)) << (bad.empty() ? "(none)" : bad[0]);
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace mabu
