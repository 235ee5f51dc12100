// Runs the mabu-script binary itself, as the acceptance checks do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/encoding.h"
#include "support/temp_folder.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// A status of -1 means the shell running the command did not exit normally, which keeps that case
// apart from the exit codes 0, 1 and 2 the tests expect.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Reads in binary so that the PNG bytes arrive unchanged. A file that cannot be opened gives an
// empty string, so comparing with "" does not show that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ToolsScriptDriver : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"komoku.dat", "mabu.cnf"})
            fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, dir_ / f);
    }
    // Writes the script into the test's folder, plays it with that folder as working directory and
    // collects what it printed. A second call in the same test overwrites s.txt, out.txt and
    // err.txt but finds whatever else the first run left there.
    RunResult run(const std::string& script, const std::string& options = "") {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the command reads it.
        std::ofstream(dir_ / "s.txt") << script;
        const std::string cmd = "cd '" + dir_.string() + "' && '" MABU_SCRIPT_BIN "' " + options +
                                " s.txt > out.txt 2> err.txt";
        // std::system returns a wait status, not the exit code, hence the macros on the next line.
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_ / "out.txt"), slurp(dir_ / "err.txt")};
    }
    test::TempFolder folder_;
    // Must stay declared after folder_: members are initialised in that order, and this reference
    // binds to what folder_ hands out.
    const fs::path& dir_ = folder_.path();
};

TEST_F(ToolsScriptDriver, SnapshotsAndEventLines) {
    const RunResult r = run("key right\nshot a.png\nscreen a.txt\ncolours a.col\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "beep\nend script\n");

    const std::string png = slurp(dir_ / "a.png");
    // The PNG signature (8 bytes) and the IHDR chunk (25) make 33, so the offsets read below lie
    // inside the string once this holds.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height are big-endian: 0x0280 is 640 and 0x0190 is 400. The length 8 is given
    // because the literal contains zero bytes, at which it would otherwise end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8)) << "640 x 400";
    EXPECT_EQ(png[25], 2) << "RGB";

    std::istringstream screen(slurp(dir_ / "a.txt"));
    std::string line;
    int rows = 0;
    while (std::getline(screen, line)) {
        ++rows;
        // In Shift-JIS a double-byte character takes two bytes and two columns, so the byte count
        // is the row's width; in UTF-8 it would not be.
        const auto bytes = utf8ToSjis(line);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), 80u) << "row " << rows << " is 80 columns wide";
    }
    EXPECT_EQ(rows, 20);

    std::istringstream colours(slurp(dir_ / "a.col"));
    rows = 0;
    while (std::getline(colours, line)) {
        ++rows;
        // Eighty two-digit codes with a blank between them: 80 * 3 - 1 = 239 characters.
        EXPECT_EQ(line.size(), 80u * 3 - 1);
        EXPECT_EQ(line.substr(0, 3), "07 ");
    }
    EXPECT_EQ(rows, 20);
}

TEST_F(ToolsScriptDriver, AShotAfterTheHotKeyShowsTheOpenCalculator) {
    const RunResult plain = run("shot plain.png\n");
    EXPECT_EQ(plain.status, 0) << plain.err;
    const RunResult r = run("key calc\nshot calc.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "beep\nbeep\nend script\n") << "start-up, then the calculator's opening";
    EXPECT_NE(slurp(dir_ / "calc.png"), slurp(dir_ / "plain.png"));
}

TEST_F(ToolsScriptDriver, ProgramEndingItselfEndsTheRun) {
    const RunResult r = run("key left\nkey return\nkey return\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // A program that ends itself reports "end program", where a script that merely runs out
    // reports "end script"; both exit with 0.
    EXPECT_EQ(r.out, "beep\nend program\n");
}

// The farewell stays to be looked at: the views after it see the 80 x 25
// layer, keys after it change nothing.
TEST_F(ToolsScriptDriver, ViewsAfterTheFarewellSeeTheFinalScreen) {
    const RunResult r = run("key left\nkey return\nkey return\nkey return\nscreen bye.txt\n"
                            "type 1500\nwait 5\ncolours bye.col\nkey esc\nshot bye.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "beep\nend program\n");

    std::istringstream screen(slurp(dir_ / "bye.txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(screen, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 25u);
    const auto row13 = utf8ToSjis(rows[12]);
    ASSERT_TRUE(row13);
    // Eight double-byte characters fill 16 columns, centred in 80 from offset (80 - 16) / 2 = 32.
    EXPECT_EQ(row13->substr(32, 16), sjis("ご苦労さまでした"));

    std::istringstream colours(slurp(dir_ / "bye.col"));
    std::vector<std::string> codes;
    for (std::string line; std::getline(colours, line);) codes.push_back(line);
    ASSERT_EQ(codes.size(), 25u);
    // Each cell takes three characters, so the code at offset 32 of the screen row starts at 96.
    EXPECT_EQ(codes[12].substr(32 * 3, 2), "23") << "blinking white";
    EXPECT_TRUE(fs::exists(dir_ / "bye.png"));
}

TEST_F(ToolsScriptDriver, OpeningClockSetsTheStartAndAFirstShotSeesTheScreen) {
    const RunResult r = run("clock 2008-03-05 23:59:58\nshot first.png\nscreen first.txt\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string screen = slurp(dir_ / "first.txt");
    EXPECT_NE(screen.find("[←→]キーで処理項目"), std::string::npos) << "taken at the first key wait";
    EXPECT_TRUE(fs::exists(dir_ / "MAB08" / "mdat03")) << "the year the clock names";
}

TEST_F(ToolsScriptDriver, AFatalFileErrorEndsTheRunWithItsMessage) {
    fs::remove(dir_ / "komoku.dat");
    const RunResult r = run("key return\n");
    // Exit code 1 is a failure of the running program; a script or command line that is refused
    // gives 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "fatal ファイルが見つかりません(ERR=53)\n");
}

TEST_F(ToolsScriptDriver, UnreadableScriptNamesTheLine) {
    const RunResult r = run("# fine\nkey return\nkey nosuchkey\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(run("wait soon\n").status, 2);
    EXPECT_EQ(run("clock 1993-02-30 10:00:00\n").status, 2);
}

// A count that would fill memory is refused before anything runs.
TEST_F(ToolsScriptDriver, AKeyCountAboveTheBoundNamesTheLine) {
    // One past the bound, the largest 32-bit int, and a number that does not fit in one. The bound
    // itself, 100000, is accepted below.
    for (const char* count : {"100001", "2147483647", "99999999999"}) {
        const RunResult r = run(std::string("key return\nkey down ") + count + "\n");
        EXPECT_EQ(r.status, 2) << count;
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << count;
    }
    EXPECT_EQ(run("key down 100000\n").status, 0);
}

TEST_F(ToolsScriptDriver, AFolderIsNoScript) {
    fs::create_directory(dir_ / "folder");
    // Built by hand because run() passes s.txt as the script.
    const std::string cmd = "cd '" + dir_.string() + "' && '" MABU_SCRIPT_BIN "' folder > out.txt 2> err.txt";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    EXPECT_NE(slurp(dir_ / "err.txt").find("cannot read script"), std::string::npos);
    EXPECT_EQ(slurp(dir_ / "out.txt"), "");
    EXPECT_FALSE(fs::exists(dir_ / "MAB93")) << "nothing ran";
}

TEST_F(ToolsScriptDriver, HelpVersionAndBadArguments) {
    // Like run(), but without writing a script or naming one, so that the arguments alone decide
    // the outcome.
    const auto call = [&](const std::string& args) {
        const std::string cmd = "cd '" + dir_.string() + "' && '" MABU_SCRIPT_BIN "' " + args + " > out.txt 2> err.txt";
        const int raw = std::system(cmd.c_str());
        return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_ / "out.txt"), slurp(dir_ / "err.txt")};
    };
    RunResult r = call("--help");
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 tries only the start of the string, which makes this a test for a
    // prefix.
    EXPECT_EQ(r.out.rfind("usage: mabu-script [--printer FILE] SCRIPT\n", 0), 0u) << r.out;
    r = call("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("mabu-script ", 0), 0u) << r.out;
    // No script at all, an option without its value, two scripts, and an unknown option.
    for (const char* bad : {"", "--printer", "a b", "--frobnicate s.txt"}) {
        r = call(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("usage: mabu-script"), std::string::npos) << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
    EXPECT_FALSE(fs::exists(dir_ / "MAB93")) << "nothing ran";
}

TEST_F(ToolsScriptDriver, ClockOnlyBeforeStartUp) {
    // A clock after a key, after typed text with a comment in between, and after a wait: each of
    // these steps starts the program, and the comment does not make a later clock acceptable.
    for (const char* script : {"key right\nclock 1993-06-01 10:00:00\n", "clock 1993-06-01 10:00:00\ntype a\n# c\nclock 1993-06-01 10:00:00\n",
                               "wait 5\nclock 1993-06-01 10:00:00\n"}) {
        const RunResult r = run(script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const RunResult r = run("key right\nclock 1993-06-01 10:00:00\n");
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "MAB93")) << "nothing ran";
    // Comments and a repeated clock may precede the first step.
    EXPECT_EQ(run("# first\nclock 1993-06-01 10:00:00\nclock 1994-06-01 10:00:00\nkey right\n").status, 0);
}

TEST_F(ToolsScriptDriver, TypedCharacterWithoutShiftJisBeeps) {
    const RunResult r = run("type a😀\n");
    EXPECT_EQ(r.status, 0);
    // The first beep is start-up, the second the emoji, which Shift-JIS cannot express; the run
    // goes on and ends normally.
    EXPECT_EQ(r.out, "beep\nbeep\nend script\n");
}

}  // namespace
}  // namespace mabu
