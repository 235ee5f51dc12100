/*
 * Feeds argument lists to the window's parser and the script runner's parser and checks the
 * optional each returns. A refused list gives an empty optional and leaves its reason in the
 * UsageError passed in; an accepted one gives the options, with those not named left unset. Paths
 * are only compared as values, so no file or folder has to exist.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(AppCommandLine, WindowOptions) {
    UsageError error;
    // No arguments at all is accepted, and household stays unset rather than becoming an empty
    // path.
    auto o = parseWindowOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->household);
    EXPECT_FALSE(o->help || o->version);

    // A value may be the next argument or follow an equals sign. The space stays in the path, as
    // arguments arrive already split.
    o = parseWindowOptions({"--household", "/h/a b"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("/h/a b"));
    o = parseWindowOptions({"--household=rel"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("rel"));
    EXPECT_TRUE(parseWindowOptions({"-h"}, error)->help);
    EXPECT_TRUE(parseWindowOptions({"--version"}, error)->version);

    // Refused in turn: a missing value, an empty value, an unknown option, a stray word, and a
    // value given to an option that takes none.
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
    // The later number has to clear the earlier fit too, or both settings would stand at once.
    EXPECT_FALSE(last->scaleFit);
    // 0 and 9 are whole numbers but still refused, 1.5 is not whole, and Fit differs from the
    // accepted word in case alone.
    for (const char* bad : {"0", "9", "1.5", "Fit", ""}) {
        EXPECT_FALSE(parseWindowOptions({"--scale", bad}, error)) << bad;
        EXPECT_NE(error.message.find("--scale"), std::string::npos);
    }
    EXPECT_FALSE(parseWindowOptions({"--scale"}, error));
}

// The option is known to the Windows build alone; elsewhere it is refused like any unknown word
// and the help does not mention it.
TEST(AppCommandLine, PrintMetafilesOnWindowsOnly) {
    UsageError error;
#ifdef _WIN32
    const auto o = parseWindowOptions({"--print-metafiles", "C:\\印刷"}, error);
    ASSERT_TRUE(o && o->printMetafiles);
    EXPECT_EQ(o->printMetafiles->wstring(), L"C:\\印刷");  // the UTF-8 argument, not the code page's
    EXPECT_EQ(parseWindowOptions({"--print-metafiles=out"}, error)->printMetafiles, std::filesystem::path("out"));
    EXPECT_FALSE(parseWindowOptions({}, error)->printMetafiles);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--print-metafiles"}, {"--print-metafiles="}}) {
        EXPECT_FALSE(parseWindowOptions(bad, error)) << bad[0];
        EXPECT_EQ(error.message, "--print-metafiles needs a folder");
    }
    EXPECT_NE(windowHelp().find("[--print-metafiles DIR]"), std::string::npos);
    EXPECT_NE(windowHelp().find("Documents\\まねきのはこ"), std::string::npos);
#else
    EXPECT_FALSE(parseWindowOptions({"--print-metafiles", "out"}, error));
    EXPECT_EQ(error.message, "unknown argument: --print-metafiles");
    EXPECT_EQ(windowHelp().find("metafile"), std::string::npos);
#endif
}

// The arguments are UTF-8 (Windows converts its command line so); a path
// taken in the system's code page there would name another folder.
TEST(AppCommandLine, PathsAreTheirUtf8) {
    // A path built from a u8 literal is read as UTF-8 whatever the system's code page, which makes
    // it the yardstick for the plain bytes parsed below.
    const std::filesystem::path utf8(u8"山田の家計簿");
    const std::string name = "山田の家計簿";
    UsageError error;
    EXPECT_EQ(parseWindowOptions({"--household", name}, error)->household, utf8);
    // The first name is taken as the printer's value and the second as the script, so one call
    // checks both conversions.
    const auto script = parseScriptOptions({"--printer", name, name}, error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->printer, utf8);
    EXPECT_EQ(script->script, utf8);
}

TEST(AppCommandLine, APathOptionWithoutItsValueSaysWhatItNeeds) {
    struct Case { std::vector<std::string> args; bool script; const char* message; };
    for (const Case& c : {Case{{"--household"}, false, "--household needs a folder"},
                          Case{{"--household="}, false, "--household needs a folder"},
                          Case{{"s.txt", "--printer="}, true, "--printer needs a file name"},
                          Case{{"s.txt", "--printer"}, true, "--printer needs a file name"}}) {
        // Fresh for each case, so a message left by the one before cannot satisfy the check.
        UsageError error;
        const bool parsed = c.script ? parseScriptOptions(c.args, error).has_value()
                                     : parseWindowOptions(c.args, error).has_value();
        EXPECT_FALSE(parsed) << c.args.back();
        EXPECT_EQ(error.message, c.message);
    }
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
    // The option may also come after the script's name.
    EXPECT_EQ(parseScriptOptions({"s.txt", "--printer=q"}, error)->printer, std::filesystem::path("q"));
    // Help and version are accepted without a script, although an empty list is refused below.
    EXPECT_TRUE(parseScriptOptions({"--help"}, error)->help);
    EXPECT_TRUE(parseScriptOptions({"--version"}, error)->version);
    // In the fourth case --printer takes "s" as its value, which leaves no script; --household is
    // an option of the window's parser, not of this one.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"a", "b"}, {"--printer"}, {"--printer", "s"},
                                               {"--household", "h", "s"}, {"-x", "s"}}) {
        // The first case has no arguments, so bad[0] would read past its end.
        EXPECT_FALSE(parseScriptOptions(bad, error)) << (bad.empty() ? "(none)" : bad[0]);
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace mabu
