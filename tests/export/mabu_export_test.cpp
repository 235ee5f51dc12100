// The export tool run as a user runs it, on a small household built from
// real record bytes: the text formats byte for byte, the choice of years
// and months, impossible dates, damaged files, where the output may go, and
// a household left exactly as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "export/export_fixture.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_record.h"

namespace mabu::test {
namespace {

namespace fs = std::filesystem;

// One output format: the arguments that select it and the golden file its bytes must equal. The
// name becomes the last part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct FormatCase {
    const char* name;
    std::vector<std::string> args;
    const char* golden;
};

class ExportToolFormat : public ExportTool, public ::testing::WithParamInterface<FormatCase> {};

// Standard error must be empty as well: the fixture's household gives no cause for a warning, so
// one appearing here is a change in behaviour.
TEST_P(ExportToolFormat, WritesTheLedgerByteForByte) {
    const ProgramRun run = exportRun(GetParam().args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Export, ExportToolFormat,
                         ::testing::Values(FormatCase{"CsvByDefault", {}, "ledger.csv"},
                                           FormatCase{"CsvEnglishHeader", {"--header", "en"}, "ledger-en.csv"},
                                           FormatCase{"CsvWithBom", {"--bom"}, "ledger-bom.csv"},
                                           FormatCase{"HomeBank", {"--format", "homebank"}, "ledger-homebank.csv"},
                                           FormatCase{"Qif", {"--format=qif"}, "ledger.qif"},
                                           FormatCase{"Ofx", {"--format", "ofx"}, "ledger.ofx"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTool, ChoosesYearsAndMonths) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The numbers count the golden file's lines after its header: 1 to 3 are December 1999, 4 and
    // 5 January 2000, 6 to 10 February 2000. A month without a file, such as February 1999, is no
    // error and gives the header alone.
    const Case cases[] = {
        {{"--year", "00"}, csvLines({4, 5, 6, 7, 8, 9, 10})},
        {{"--year", "0", "--month", "1"}, csvLines({4, 5})},
        {{"--month", "12"}, csvLines({1, 2, 3})},
        // Asked in any order, the years still come oldest first.
        {{"--year", "00", "--year", "99"}, csvLines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {{"--year", "99", "--month", "2"}, csvLines({})},
    };
    for (const Case& c : cases) {
        const ProgramRun run = exportRun(c.args);
        EXPECT_EQ(run.status, 0) << c.args[1] << run.err;
        EXPECT_EQ(run.out, c.expected) << c.args[0] << " " << c.args[1];
    }
}

// Snapshots are the household's past, not its ledger: never exported.
TEST_F(ExportTool, LeavesTheBackupsFolderAlone) {
    const fs::path day = root() / "backups" / "2026-12-20";
    fs::create_directories(day);
    // Two ways of straying into backups would show: this copy would repeat the lines of 1999, and
    // MAB98 below would add a year that the household itself does not have.
    fs::copy(root() / "MAB99", day / "MAB99", fs::copy_options::recursive);
    fs::create_directory(day / "MAB98");
    writeBytes(ledgerPath(day, 98, 1), ledgerBytes({{"0101", 1, 100, ""}}));
    const ProgramRun run = exportRun({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, golden("ledger.csv"));
}

TEST_F(ExportTool, WritesAFileOutsideTheHouseholdOnly) {
    TempFolder elsewhere;
    const fs::path out = elsewhere.path() / "kakeibo.csv";
    // The household is named by option and the run starts elsewhere, so this also shows that the
    // working folder need not be the household.
    ProgramRun run = exportRun({"--household", root().string(), "-o", out.string()}, elsewhere.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readBytes(out), golden("ledger.csv"));

    // This run starts in the household folder, so the relative path lands inside it and must be
    // refused before a file is created.
    run = exportRun({"-o", "MAB99/out.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("inside the household folder"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(yearDirPath(root(), 99) / "out.csv"));
}

// Everything a write could change: names, kinds, sizes, times and bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // lstat describes a symbolic link itself, not its target. The access time is left out of
        // the state below, since merely reading a file may change it.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (e.is_regular_file()) state += " " + readBytes(e.path());
        seen[e.path().lexically_relative(root).string()] = state;
    }
    // The iterator does not visit the root itself. Its modification time is added because it moves
    // when an entry is created or removed, which betrays even a temporary file that is gone again
    // by the second snapshot.
    struct stat st {};
    ::stat(root.c_str(), &st);
    seen["."] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return seen;
}

TEST_F(ExportTool, ReadsWhileTheHouseholdIsLockedAndChangesNothing) {
    // Every lock a running account book could hold, on the folder and on
    // every file in it: the export must neither wait for them nor mind.
    std::vector<int> held;
    // A folder cannot be opened for writing, which a write lock by fcntl requires, so folders get
    // the flock alone. LOCK_NB makes a lock that is already taken fail the test instead of hanging
    // it.
    auto lock = [&](const fs::path& p, bool folderItself) {
        const int fd = ::open(p.c_str(), (folderItself ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
        ASSERT_GE(fd, 0) << p;
        held.push_back(fd);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << p;
        if (!folderItself) {
            struct flock whole {};
            // Start and length stay zero from the initialiser; a length of zero means up to the
            // end of the file, however long it is.
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(fd, F_SETLK, &whole), 0) << p;
        }
    };
    // The walk on the next line starts with the root's contents, so the root needs its own call.
    lock(root(), true);
    for (const auto& e : fs::recursive_directory_iterator(root())) lock(e.path(), e.is_directory());

    const auto before = snapshot(root());
    const ProgramRun run = exportRun({});
    // A flock goes when its descriptor is closed, so the descriptors stay open until the export
    // has ended. An export that waited for one would be seen as a time-out.
    for (int fd : held) ::close(fd);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, golden("ledger.csv"));
    EXPECT_EQ(snapshot(root()), before);
}

// One kind of damage: what is done to a fresh household, further arguments for the export, and the
// message expected after the "mabu-export: " prefix. The message may hold {root}, because the
// temporary folder's path is not known when the cases are listed.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::vector<std::string> args;
    const char* message;
};

class ExportToolDamage : public ExportTool, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ExportToolDamage, IsReportedLikeTheProgramDoesAndWritesNothing) {
    // The damage comes before the snapshot, so the comparison at the end covers just what the
    // export did.
    GetParam().damage(root());
    const auto before = snapshot(root());
    TempFolder elsewhere;
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"-o", (elsewhere.path() / "out.csv").string()});
    const ProgramRun run = exportRun(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string message = GetParam().message;
    // 6 is the length of "{root}". The whole of standard error is compared next, so an additional
    // warning fails the case too.
    if (const auto at = message.find("{root}"); at != std::string::npos) message.replace(at, 6, root().string());
    EXPECT_EQ(run.err, "mabu-export: " + message + "\n");
    EXPECT_FALSE(fs::exists(elsewhere.path() / "out.csv"));
    EXPECT_EQ(snapshot(root()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportToolDamage,
    ::testing::Values(
        DamageCase{"CountAbove300",
                   [](const fs::path& r) {
                       std::string bytes = readBytes(ledgerPath(r, 99, 12));
                       // The count at offset 0 becomes 301, one above the limit, while the file
                       // still holds its three lines; the count alone must stop the export.
                       putInt16(bytes, 0, 301);
                       writeBytes(ledgerPath(r, 99, 12), bytes);
                   },
                   {},
                   "MAB99/mdat12: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"ItemOutsideTheTable",
                   [](const fs::path& r) {
                       std::string bytes = readBytes(ledgerPath(r, 0, 1));
                       // The first record holds the count, so the first line starts at
                       // kLedgerRecordBytes. Its item number follows the four bytes of the date
                       // key, and 40 lies beyond the item table.
                       putInt16(bytes, kLedgerRecordBytes + 4, 40);
                       writeBytes(ledgerPath(r, 0, 1), bytes);
                   },
                   {},
                   "MAB00/mdat01: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"ItemMasterIndex",
                   [](const fs::path& r) { writeBytes(r / "komoku.dat", "30,1,\"x\"\r\n"); },
                   {},
                   "komoku.dat: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"DateKeyNotDigits",
                   [](const fs::path& r) {
                       // The key has the right length but a letter in it. No day can be derived
                       // from that, so unlike a key such as 0145 it stops the export.
                       writeBytes(ledgerPath(r, 0, 1), ledgerBytes({{"01x5", 1, 100, ""}}));
                   },
                   {},
                   "MAB00/mdat01: a line's date is not MMDD: \"01x5\""},
        DamageCase{"YearFolderMissing", [](const fs::path&) {}, {"--year", "05"}, "no year folder MAB05 in {root}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTool, FindsNoHouseholdWithoutAnItemMaster) {
    TempFolder empty;
    // With no household named and none in the working folder, the search falls back on the user's
    // default place, which exportRun points at a folder that does not exist. Neither place may be
    // created by looking.
    const ProgramRun run = exportRun({}, empty.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no household here"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(empty.path()));
    EXPECT_FALSE(fs::exists(root() / "no-home"));
}

}  // namespace
}  // namespace mabu::test

namespace mabu::test {
namespace {

// Keys that no calendar has, as damaged or very old files hold them: the
// line keeps its money, gets a real date of its month and its key in the
// note, and the user is told.
TEST_F(ExportTool, WritesImpossibleDatesAsADayOfTheirMonth) {
    // The month comes from the file and the day is forced into it: 1399 becomes 31 January, 0145
    // too, and 0100 becomes the 1st. 0229 is a real date in 2000, so it stays in February although
    // it stands in January's file.
    writeBytes(ledgerPath(root(), 0, 1), ledgerBytes({{"1399", 1, 100, sjis("壊れ")},
                                                      {"0145", 1, 200, ""},
                                                      {"0100", 1, 300, sjis("月初")},
                                                      {"0229", 1, 400, ""},
                                                      {"0131", 1, 500, ""}}));
    writeBytes(ledgerPath(root(), 99, 2), ledgerBytes({{"0229", 1, 600, ""}}));
    const ProgramRun run = exportRun({"--month", "1", "--year", "00"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Lines are ordered by the date written, and those sharing 31 January keep their order in the
    // file: 1399, 0145, 0131. Where the note was empty, the key stands in it without a leading
    // blank.
    EXPECT_EQ(run.out,
              "日付,科目番号,科目,区分,金額,明細\r\n"
              "2000-01-01,1,主食,食費,-300,月初 [日付 0100]\r\n"
              "2000-01-31,1,主食,食費,-100,壊れ [日付 1399]\r\n"
              "2000-01-31,1,主食,食費,-200,[日付 0145]\r\n"
              "2000-01-31,1,主食,食費,-500,\r\n"
              // Another month's key in the file is a real date: kept.
              "2000-02-29,1,主食,食費,-400,\r\n");
    // Warnings follow the order of the file, not of the output, and leave the exit status at 0.
    // The two real dates cause none.
    EXPECT_EQ(run.err,
              "mabu-export: warning: MAB00/mdat01: line 1 has the impossible date 1399; written as 2000-01-31 "
              "with the key in its note\n"
              "mabu-export: warning: MAB00/mdat01: line 2 has the impossible date 0145; written as 2000-01-31 "
              "with the key in its note\n"
              "mabu-export: warning: MAB00/mdat01: line 3 has the impossible date 0100; written as 2000-01-01 "
              "with the key in its note\n");
    // 1999 has no 29 February.
    const ProgramRun y99 = exportRun({"--year", "99", "--month", "2", "--format", "qif"});
    EXPECT_EQ(y99.status, 0) << y99.err;
    EXPECT_NE(y99.out.find("D1999-02-28\nT-600\nM[日付 0229]\n"), std::string::npos) << y99.out;
    EXPECT_NE(y99.err.find("MAB99/mdat02: line 1 has the impossible date 0229"), std::string::npos) << y99.err;
}

// Where -o points decides how the output goes there: a regular file is
// replaced whole; a FIFO, a terminal or standard output is written as a
// stream and stays what it was.
TEST_F(ExportTool, WritesStreamsAsStreams) {
    TempFolder elsewhere;
    const std::string expected = golden("ledger.csv");

    // "-" and /dev/stdout are standard output (here a file the run reads back).
    for (const char* name : {"-", "/dev/stdout"}) {
        const ProgramRun run = exportRun({"-o", name});
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(run.out, expected) << name;
    }

    // A FIFO, opened for reading first (never blocking: a FIFO replaced by
    // mistake leaves this end at its end, not waiting).
    const fs::path fifo = elsewhere.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Having a reader in place also matters to the export, whose opening of the FIFO for writing
    // could otherwise block.
    const int fifoEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifoEnd, 0);
    // The export ends before the first read below, so its output has to fit into the FIFO's
    // buffer; a much larger golden file would stall this run.
    const ProgramRun toFifo = exportRun({"-o", fifo.string()});
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    std::string fromFifo;
    char piece[4096];
    for (ssize_t n; (n = ::read(fifoEnd, piece, sizeof piece)) > 0;) fromFifo.append(piece, static_cast<std::size_t>(n));
    ::close(fifoEnd);
    EXPECT_EQ(fromFifo, expected);
    // Replacing the output by renaming a finished file over it would have left a regular file
    // here.
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A terminal (a pseudo-terminal, raw so that its bytes pass unchanged),
    // where the machine has them.
    char buffer[4096];
    if (const int master = ::posix_openpt(O_RDWR | O_NOCTTY); master >= 0) {
        // The terminal side can be opened only after both grantpt and unlockpt have succeeded on
        // the master.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const std::string terminal = ::ptsname(master);
        // Held open during the run so that the raw settings last and the master can still be read
        // after the export has closed its own end. O_NOCTTY keeps it from becoming the test's
        // controlling terminal.
        const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        // In its usual mode a terminal may turn each "\n" into "\r\n" on output, and the
        // comparison byte for byte would fail.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        const ProgramRun toTerminal = exportRun({"-o", terminal});
        EXPECT_EQ(toTerminal.status, 0) << toTerminal.err;
        std::string fromTerminal;
        pollfd ready{master, POLLIN, 0};
        // No end of file arrives while the terminal side is open here, so reading stops at the
        // expected length, or after two seconds without data.
        while (fromTerminal.size() < expected.size() && ::poll(&ready, 1, 2000) > 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            fromTerminal.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_TRUE(fs::is_character_file(terminal));  // while it is open
        ::close(slave);
        ::close(master);
        EXPECT_EQ(fromTerminal, expected);
    }

    // A spreadsheet is not put on a terminal that is standard output.
    if (const int master = ::posix_openpt(O_RDWR | O_NOCTTY); master >= 0) {
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const std::string terminal = ::ptsname(master);
        const fs::path err = elsewhere.path() / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The program is spawned directly so that its descriptor 1 is the terminal itself, with
        // errors going to a file that can be read afterwards.
        posix_spawn_file_actions_addopen(&actions, 1, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // argv takes pointers to writable characters, so each argument is a named string that
        // outlives the spawn. The household is passed by option because this call sets no working
        // folder.
        std::string binary = MABU_EXPORT_BIN, household = root().string();
        std::string a1 = "--household", a2 = "--format", a3 = "xlsx";
        char* argv[] = {binary.data(), a1.data(), household.data(), a2.data(), a3.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(slurp(err), "mabu-export: a spreadsheet is no text for a terminal: name a file with -o FILE\n");
    }

    // A pipe reached through /dev/stdout.
    const std::string command = std::string(MABU_EXPORT_BIN) + " --household '" + root().string() +
                                "' -o /dev/stdout";
    // The shell connects the program's standard output to this pipe, so /dev/stdout names a pipe
    // here, not the file of the earlier case.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string fromPipe;
    // Reading goes on to the end before pclose, which waits for the program: closing early could
    // break its write and change the status checked next.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) fromPipe.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(fromPipe, expected);

    // A folder is neither.
    const ProgramRun toFolder = exportRun({"-o", elsewhere.path().string()});
    EXPECT_EQ(toFolder.status, 1);
    EXPECT_NE(toFolder.err.find("not written"), std::string::npos) << toFolder.err;
}

}  // namespace
}  // namespace mabu::test
