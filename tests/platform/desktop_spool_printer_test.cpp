#include "platform/desktop/spool_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "base/encoding.h"

namespace mabu::desktop {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and form feed as written. A file that cannot be opened reads as an empty
// string, so a missing file and an empty one look alike here.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeScript(const fs::path& p, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run; Linux refuses to execute a file that is open for
    // writing.
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

class PlatformSpoolPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test programs that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() /
               ("mabu-spool-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "out");
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<fs::path> printFiles() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(root / "out")) files.push_back(e.path());
        // Directory order is unspecified, so the names are sorted to give the tests a fixed order.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The search path is the fixture's `bin` alone, so an lp installed on the computer is not
    // picked up. Until a test writes a script there, the printer has no lp at all.
    SpoolPrinter printer(const std::string& command = "lp",
                         std::chrono::milliseconds timeout = std::chrono::seconds(20), bool asPdf = false) const {
        return SpoolPrinter(SpoolOptions{command, (root / "bin").string(), root / "out", timeout, asPdf, root.string()});
    }

    fs::path root;
    // A ledger line in Shift-JIS (家計 = 89 C6 8C 76), CR LF ends, form feed.
    const std::string job = std::string("  05/17 \x89\xC6\x8C\x76  1200\r\n\r\n\f");
};

TEST_F(PlatformSpoolPrinter, WritesTheExactBytesToAFileWithoutLp) {
    const PrintResult result = printer().print("ledger", job);
    EXPECT_TRUE(result.ok);
    const std::string& note = result.note;
    const auto files = printFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("print-ledger-", 0), 0u) << name;
    // The time stamp varies, so only the length is compared: 8 digits of date, 6 of time, and no
    // counter before ".txt".
    EXPECT_EQ(name.size(), std::string("print-ledger-20261220-153000.txt").size()) << name;
    EXPECT_EQ(readAll(files[0]), job);
    EXPECT_NE(note.find(name), std::string::npos) << note;
}

TEST_F(PlatformSpoolPrinter, NeverOverwritesAnEarlierPrint) {
    SpoolPrinter p = printer();
    p.print("memo", "first\r\n\f");
    p.print("memo", "second\r\n\f");
    const auto files = printFiles();
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> contents{readAll(files[0]), readAll(files[1])};
    // Two prints within one second need a counter in one name, and "-" sorts before ".", so the
    // later file can come first. Sorting the contents makes the check independent of that.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first\r\n\f", "second\r\n\f"}));
}

TEST_F(PlatformSpoolPrinter, KeepsTheFileInsideTheFolder) {
    printer().print("../../etc/passwd", job);
    const auto files = printFiles();
    ASSERT_EQ(files.size(), 1u);
    // The leading dots and slashes are dropped and the inner slash becomes an underscore, so no
    // part of the title can act as a folder.
    EXPECT_EQ(files[0].filename().string().rfind("print-etc_passwd-", 0), 0u) << files[0];
}

TEST_F(PlatformSpoolPrinter, HandsTheJobToLpAsUtf8OnItsInput) {
    const fs::path received = root / "received";
    const fs::path args = root / "args";
    // The fake lp writes each argument on a line of its own, then copies its input to a file, so
    // both can be compared exactly.
    writeScript(root / "bin" / "lp",
                "printf '%s\\n' \"$@\" > '" + args.string() + "'\ncat > '" + received.string() + "'\n");
    const PrintResult result = printer().print("budget; rm -rf ~", job);
    EXPECT_TRUE(result.ok);
    const std::string& note = result.note;
    EXPECT_EQ(readAll(received), std::string("  05/17 家計  1200\r\n\r\n\f"));
    // The title is one argument of safe characters; no shell ever sees it.
    EXPECT_EQ(readAll(args), "-t\nbudget_rm_-rf\n");
    EXPECT_TRUE(printFiles().empty());
    EXPECT_NE(note.find("lp"), std::string::npos) << note;
}

// A failing or silent spooler is reported, and the job is kept as a file,
// in a note that fits the message line beside the file's name.
TEST_F(PlatformSpoolPrinter, HandsLpTheJobSetAsAPdf) {
    const fs::path received = root / "received";
    writeScript(root / "bin" / "lp", "cat > '" + received.string() + "'\n");
    const PrintResult result = printer("lp", std::chrono::seconds(20), true).print("ledger", job);
    EXPECT_TRUE(result.ok) << result.note;
    EXPECT_EQ(readAll(received).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(printFiles().empty());
}

TEST_F(PlatformSpoolPrinter, KeepsTheJobAsAFileWhenLpFails) {
    struct Case {
        const char* what;
        const char* lp;
        const char* says;
    };
    // `exec` puts sleep in the place of the shell, so a signal sent to the lp process reaches the
    // sleep itself. The last case shows that taking the whole job is not enough: lp must also exit
    // in time.
    const Case cases[] = {
        {"exits 1", "cat > /dev/null\nexit 1\n", "lpが失敗したため "},
        {"killed", "kill -9 $$\n", "lpが失敗したため "},
        {"never answers", "exec sleep 30\n", "lpが応答しないため "},
        {"reads all, then hangs", "cat > /dev/null\nexec sleep 30\n", "lpが応答しないため "},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder, so the single file found below belongs to this
        // case.
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        writeScript(root / "bin" / "lp", c.lp);
        const auto start = std::chrono::steady_clock::now();
        const PrintResult result = printer("lp", std::chrono::milliseconds(300)).print("detail-93-05", job);
        // The scripts sleep for 30 seconds and the time limit is 300 ms, so finishing within 10
        // seconds proves that print gave up waiting.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
        const auto files = printFiles();
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(readAll(files[0]), job) << c.what;
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.note, std::string(c.says) + "~/out/" + files[0].filename().string() + " に保存しました") << c.what;
        // Kanji and kana take two bytes in Shift-JIS and ASCII one, so bytes count columns. The
        // longest note here just fits: 19 for the reason with its space, 6 for "~/out/", 38 for
        // the file name and 15 for the ending make 78.
        EXPECT_LE(utf8ToSjis(result.note).value().size(), 78u) << c.what;
    }
}

TEST_F(PlatformSpoolPrinter, TheNoteNamesTheFolderOfTheKeptFile) {
    writeScript(root / "bin" / "lp", "exit 1\n");
    // Prints one job through the failing lp into the given folder, which it creates first, and
    // returns the note.
    const auto noteFor = [&](const fs::path& folder, const std::string& home, const char* jobName = "m") {
        fs::create_directories(folder);
        return SpoolPrinter(SpoolOptions{"lp", (root / "bin").string(), folder, std::chrono::seconds(20), false, home})
            .print(jobName, job)
            .note;
    };
    const auto kept = [&](const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        return files.empty() ? std::string() : files.back().string();
    };
    // The home folder, given with a trailing slash, is "~".
    const fs::path share = root / "s";
    std::string note = noteFor(share, root.string() + "/");
    EXPECT_EQ(note, "lpが失敗したため ~/s/" + kept(share) + " に保存しました");
    // Elsewhere the absolute folder.
    const fs::path elsewhere = root / "a";
    // One-letter folder and job names leave room for the part looked for, even though the
    // temporary folder's path is long.
    note = noteFor(elsewhere, "/nonexistent", "x");
    EXPECT_NE(note.find(root.filename().string() + "/a/print-x-"), std::string::npos) << note;
    EXPECT_EQ(note.find('~'), std::string::npos) << note;

    // Too long for the line: the file's name gives up its end, the folder stays.
    const fs::path mabu = root / ".local" / "share" / "mabu";
    note = noteFor(mabu, root.string(), "memo-93-05");
    // Uncut, the note would take 88 bytes: 17 for the reason, 20 for the folder, 36 for the name
    // and 15 for the ending. Cutting to 78 leaves 26 for the name, 2 of them for the "…".
    EXPECT_EQ(utf8ToSjis(note)->size(), 78u) << note;
    EXPECT_EQ(note.rfind("lpが失敗したため ~/.local/share/mabu/print-memo-93", 0), 0u) << note;
    EXPECT_NE(note.find("… に保存しました"), std::string::npos) << note;
    // A folder too long even so gives up its start.
    const fs::path deep = root / std::string(70, 'd') / "mabu";
    note = noteFor(deep, "/nonexistent", "memo-93-05");
    // The reason, the two "…" and the ending take 36 of the 78 bytes. "print-memo-9" takes 12
    // more, which leaves 30 for the end of the folder.
    EXPECT_EQ(utf8ToSjis(note)->size(), 78u) << note;
    EXPECT_EQ(note.rfind("lpが失敗したため …", 0), 0u) << note;
    EXPECT_NE(note.find("ddd/mabu/print-memo-9… に保存しました"), std::string::npos) << note;
}

TEST_F(PlatformSpoolPrinter, SaysSoWhenTheJobIsLost) {
    // With the folder gone no file can be written. The first print has no lp and the second a
    // failing one, so the two notes start differently.
    fs::remove_all(root / "out");
    const PrintResult withoutLp = printer().print("memo", job);
    EXPECT_FALSE(withoutLp.ok);
    EXPECT_EQ(withoutLp.note.rfind("印刷を保存できませんでした（", 0), 0u) << withoutLp.note;
    writeScript(root / "bin" / "lp", "exit 1\n");
    const PrintResult failed = printer().print("memo", job);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.note.rfind("lpが失敗したため、保存もできませんでした（", 0), 0u) << failed.note;
}

TEST_F(PlatformSpoolPrinter, SurvivesLpThatStopsReading) {
    // The job outgrows the pipe, so the write fails once lp is gone; the
    // program must not die of SIGPIPE, and the job must not be lost.
    writeScript(root / "bin" / "lp", "exit 0\n");
    // One mebibyte is far more than a pipe holds by default on Linux (64 KiB). The script exits
    // with 0, yet the file must still appear: a good exit status does not count when the job was
    // not taken whole.
    const std::string big(1 << 20, 'x');
    printer().print("ledger", big);
    const auto files = printFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readAll(files[0]), big);
}

TEST_F(PlatformSpoolPrinter, FindsOnlyRunnableProgramsOnThePath) {
    const fs::path a = root / "a", b = root / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    // The first folder holds an lp without execute permission, so the search has to pass over it
    // and go on to the second. A name that contains a slash is used as a path and needs no search.
    std::ofstream(a / "lp") << "not runnable";
    writeScript(b / "lp", "exit 0\n");
    EXPECT_EQ(findProgram("lp", a.string() + ":" + b.string()), b / "lp");
    EXPECT_EQ(findProgram("lp", a.string()), std::nullopt);
    EXPECT_EQ(findProgram("lp", ""), std::nullopt);
    EXPECT_EQ(findProgram((b / "lp").string(), ""), b / "lp");
}

TEST(PlatformPrintFileName, NamesThePrintAndTheTime) {
    std::tm when{};
    // `tm_year` counts from 1900 and `tm_mon` from 0, so month 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 20;
    when.tm_hour = 15;
    when.tm_min = 30;
    when.tm_sec = 5;
    EXPECT_EQ(printFileName("ledger", when), "print-ledger-20261220-153005.txt");
    EXPECT_EQ(printFileName("ledger", when, 3), "print-ledger-20261220-153005-3.txt");
    EXPECT_EQ(printFileName("", when), "print-job-20261220-153005.txt");
    // A title with no usable character falls back to "job", just as an empty one does.
    EXPECT_EQ(printFileName("家計", when), "print-job-20261220-153005.txt");
    EXPECT_EQ(printFileName("month 05", when), "print-month_05-20261220-153005.txt");
}

}  // namespace
}  // namespace mabu::desktop
