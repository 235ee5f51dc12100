// The export tool run as a user runs it, on a small household built from
// real record bytes: the three formats byte for byte, the choice of years
// and months, damaged files, and a household left exactly as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "platform/encoding.h"
#include "store/data_paths.h"
#include "store/ledger_record.h"
#include "store/store_test_support.h"
#include "support/run_program.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Record 0 is a header whose first two bytes hold the line count, and the lines follow from record
// 1. Three lines thus give four records with a count of 3. The file ends after the last line and
// is not filled up to the size of a new ledger.
std::string ledgerBytes(const std::vector<LedgerLine>& lines) {
    std::string bytes(LedgerRecordBytes, '\0');
    putInt16(bytes, 0, static_cast<std::int16_t>(lines.size()));
    for (const LedgerLine& line : lines) bytes += encodeLedgerRecord(line);
    return bytes;
}

// Reads the expected output as raw bytes, so line ends and encoding count in the comparison.
std::string golden(const std::string& name) {
    return test::readBytes(fs::path(MABU_TEST_DATA) / "export" / name);
}

// The golden CSV's header and the given lines of it (1 = first line).
std::string csvLines(std::initializer_list<int> lines) {
    // The header sits at index 0, which makes the numbering of the lines start at 1: {4, 5} gives
    // the header and the fourth and fifth lines. getline drops the newline, so it is put back; a
    // carriage return before it would stay. An index past the golden file's last line is not
    // checked.
    std::vector<std::string> all;
    std::istringstream in(golden("ledger.csv"));
    for (std::string line; std::getline(in, line);) all.push_back(line + "\n");
    std::string text = all[0];
    for (int i : lines) text += all[static_cast<std::size_t>(i)];
    return text;
}

// Builds the household the golden files describe: three lines in December 1999, an empty January
// 1999 and two lines in January 2000. A change to these records must be matched in the golden
// files and in the line numbers given to csvLines.
class MabuExport : public ::testing::Test {
protected:
    void SetUp() override {
        // One item inactive; the rest of the 28 unnamed.
        test::writeBytes(root() / "komoku.dat",
                         sjis("1,1,\"主食\"\r\n7,0,\"住居費\"\r\n16,1,\"交際費\"\r\n23,1,\"給与\"\r\n"));
        test::writeBytes(root() / "mabu.cnf", "1\r\n");
        // The year folders come first because the ledgers below are written into them.
        fs::create_directory(yearDirPath(root(), 99));
        fs::create_directory(yearDirPath(root(), 0));
        // The 1999 year is written first in the folder but 2000 is not older.
        test::writeBytes(ledgerPath(root(), 99, 12),
                         ledgerBytes({{"1224", 16, 3000, sjis("忘年会, \"二次会\"")},
                                      {"1201", 23, 250000, sjis("ｷｭｳﾖ")},
                                      {"1224", 1, 1500, "    "}}));
        // A zero count means no lines, so this month exists as a file but adds nothing to the
        // export.
        test::writeBytes(ledgerPath(root(), 99, 1), std::string(NewLedgerBytes, '\0'));
        // Item 7 is the inactive one in the item master above, so the golden files also cover a
        // booking on an inactive item. The second line has a negative amount, and the first memo
        // ends in full-width spaces.
        test::writeBytes(ledgerPath(root(), 0, 1),
                         ledgerBytes({{"0105", 7, 80000, sjis("家賃　　")}, {"0105", 1, -200, sjis("返品")}}));
    }

    const fs::path& root() const { return folder.path(); }

    // Without --household in the arguments, the program finds the household through its working
    // folder, which is root() unless cwd says otherwise.
    test::ProgramRun exportRun(std::vector<std::string> args, fs::path cwd = {}) const {
        test::ProgramCall call;
        call.binary = MABU_EXPORT_BIN;
        call.args = std::move(args);
        call.folder = cwd.empty() ? root() : cwd;
        // Never the default folder of the user running the tests.
        call.env["HOME"] = (root() / "no-home").string();
        call.env["XDG_DATA_HOME"] = std::nullopt;
        return test::runProgram(call);
    }

    test::TempFolder folder;
};

// name becomes the last part of the test's name, so it must be unique in the suite and made of
// letters and digits. golden is a file name in the export test data.
struct FormatCase {
    const char* name;
    std::vector<std::string> args;
    const char* golden;
};

// Joins the household fixture to the parameter, so one test body can use both root() and
// GetParam().
class MabuExportFormat : public MabuExport, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(MabuExportFormat, WritesTheLedgerByteForByte) {
    const test::ProgramRun run = exportRun(GetParam().args);
    EXPECT_EQ(run.status, 0) << run.err;
    // A successful export must also be silent on the error stream, as a warning there would go
    // unnoticed by the output comparison.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Formats, MabuExportFormat,
                         ::testing::Values(FormatCase{"CsvByDefault", {}, "ledger.csv"},
                                           FormatCase{"HomeBank", {"--format", "homebank"}, "ledger-homebank.csv"},
                                           FormatCase{"Qif", {"--format=qif"}, "ledger.qif"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MabuExport, ChoosesYearsAndMonths) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--year", "00"}, csvLines({4, 5})},
        {{"--year", "0", "--month", "1"}, csvLines({4, 5})},
        {{"--month", "12"}, csvLines({1, 2, 3})},
        // Asked in any order, the years still come oldest first.
        {{"--year", "00", "--year", "99"}, csvLines({1, 2, 3, 4, 5})},
        {{"--year", "99", "--month", "2"}, csvLines({})},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run = exportRun(c.args);
        // The failure text reads args[0] and args[1], so a new case needs at least two arguments.
        EXPECT_EQ(run.status, 0) << c.args[1] << run.err;
        EXPECT_EQ(run.out, c.expected) << c.args[0] << " " << c.args[1];
    }
}

TEST_F(MabuExport, WritesAFileOutsideTheHouseholdOnly) {
    test::TempFolder elsewhere;
    const fs::path out = elsewhere.path() / "kakeibo.csv";
    // Started from another folder, so the household can come from the option and not from the
    // working folder.
    test::ProgramRun run = exportRun({"--household", root().string(), "-o", out.string()}, elsewhere.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::readBytes(out), golden("ledger.csv"));

    // The working folder is root() again, so this relative path lands in the 1999 folder. The
    // refusal must therefore hold for a path that does not spell out the household.
    run = exportRun({"-o", "MAB99/out.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("inside the household folder"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(yearDirPath(root(), 99) / "out.csv"));
}

// Everything a write could change: names, kinds, sizes, times and bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keys are paths relative to the root, and the sorted map makes two snapshots comparable with
    // ==. Access times are left out, because reading a file may change them.
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // lstat describes a symbolic link itself and not its target. The nanoseconds catch a
        // rewrite within the same second that leaves the bytes equal.
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (e.is_regular_file()) state += " " + test::readBytes(e.path());
        seen[e.path().lexically_relative(root).string()] = state;
    }
    // The iterator does not visit the root itself, so it is added as ".". Its modification time
    // changes when an entry is created or removed directly in it, even if a temporary file is gone
    // again by the second snapshot.
    struct stat st {};
    ::stat(root.c_str(), &st);
    seen["."] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return seen;
}

TEST_F(MabuExport, ReadsWhileTheHouseholdIsLockedAndChangesNothing) {
    // Every lock a running account book could hold, on the folder and on
    // every file in it: the export must neither wait for them nor mind.
    std::vector<int> held;
    // The ASSERT macros return from the function they stand in, so here they leave the lambda and
    // not the test. The failure is still recorded.
    auto lock = [&](const fs::path& p, bool folderItself) {
        // A write lock through fcntl needs a descriptor open for writing, while a folder can only
        // be opened for reading. O_CLOEXEC keeps the descriptors out of the program started below.
        const int fd = ::open(p.c_str(), (folderItself ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
        ASSERT_GE(fd, 0) << p;
        held.push_back(fd);
        // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << p;
        if (!folderItself) {
            struct flock whole {};
            // l_start and l_len stay zero, which for fcntl means from the start of the file to its
            // end, however long it is.
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(fd, F_SETLK, &whole), 0) << p;
        }
    };
    lock(root(), true);
    for (const auto& e : fs::recursive_directory_iterator(root())) lock(e.path(), e.is_directory());

    const auto before = snapshot(root());
    const test::ProgramRun run = exportRun({});
    // Closed before the checks, so a failing one leaves no descriptor open.
    for (int fd : held) ::close(fd);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, golden("ledger.csv"));
    EXPECT_EQ(snapshot(root()), before);
}

// damage edits the finished household in place, args are the extra arguments, and message is the
// error expected after the program's name. A "{root}" in message stands for the temporary folder,
// whose path is known only at run time.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::vector<std::string> args;
    const char* message;
};

class MabuExportDamage : public MabuExport, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MabuExportDamage, ReportedAsTheProgramDoes) {
    GetParam().damage(root());
    // Taken after the damage, so the comparison at the end shows changes made by the export alone.
    const auto before = snapshot(root());
    test::TempFolder elsewhere;
    std::vector<std::string> args = GetParam().args;
    // The output goes to a separate folder, where a file left behind by the failed export would be
    // seen.
    args.insert(args.end(), {"-o", (elsewhere.path() / "out.csv").string()});
    const test::ProgramRun run = exportRun(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string message = GetParam().message;
    // 6 is the length of "{root}". Messages without it are used as they stand.
    if (const auto at = message.find("{root}"); at != std::string::npos) message.replace(at, 6, root().string());
    EXPECT_EQ(run.err, "mabu-export: " + message + "\n");
    EXPECT_FALSE(fs::exists(elsewhere.path() / "out.csv"));
    EXPECT_EQ(snapshot(root()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MabuExportDamage,
    ::testing::Values(
        DamageCase{"CountAbove300",
                   [](const fs::path& r) {
                       std::string bytes = test::readBytes(ledgerPath(r, 99, 12));
                       // Changes just the two count bytes: the header claims 301 lines while the
                       // file still has three.
                       putInt16(bytes, 0, 301);
                       test::writeBytes(ledgerPath(r, 99, 12), bytes);
                   },
                   {},
                   "MAB99/mdat12: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"ItemOutsideTheTable",
                   [](const fs::path& r) {
                       std::string bytes = test::readBytes(ledgerPath(r, 0, 1));
                       // The first line's record starts at LedgerRecordBytes, and its
                       // four-character date comes before the item number, hence + 4. Item 40 lies
                       // outside the table of 28.
                       putInt16(bytes, LedgerRecordBytes + 4, 40);
                       test::writeBytes(ledgerPath(r, 0, 1), bytes);
                   },
                   {},
                   "MAB00/mdat01: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"ItemMasterIndex",
                   [](const fs::path& r) { test::writeBytes(r / "komoku.dat", "30,1,\"x\"\r\n"); },
                   {},
                   "komoku.dat: 配列の添字が許される範囲にありません(ERR=9)"},
        DamageCase{"DateKeyNotDigits",
                   [](const fs::path& r) {
                       // Replaces the whole month with one line that is sound apart from the
                       // letter in its date, which the message must quote.
                       test::writeBytes(ledgerPath(r, 0, 1), ledgerBytes({{"01x5", 1, 100, ""}}));
                   },
                   {},
                   "MAB00/mdat01: a line's date is not MMDD: \"01x5\""},
        DamageCase{"YearFolderMissing", [](const fs::path&) {}, {"--year", "05"}, "no year folder MAB05 in {root}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MabuExport, FindsNoHouseholdWithoutAnItemMaster) {
    test::TempFolder empty;
    // Neither the arguments, the working folder nor HOME leads to a household here, so the search
    // has to fail.
    const test::ProgramRun run = exportRun({}, empty.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no household here"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(empty.path()));
    // The failed search must not create a household at the default place either.
    EXPECT_FALSE(fs::exists(root() / "no-home"));
}

}  // namespace
}  // namespace mabu
