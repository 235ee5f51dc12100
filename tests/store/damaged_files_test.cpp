// Damaged, missing and hostile household files, tried on the real program:
// each ends the run with the system message and its number, and leaves every
// file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"
#include "store/household/month_data.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

using test::SilentPrompt;

// The sample installation files and the area of 1993, the default clock's
// year, with two lines booked into May.
void makeHousehold(const fs::path& root) {
    // Only the item master and the configuration come from the samples; the year folder and its
    // files are made by the program's own code. The default WriteFault injects no failure, so a
    // test's own fault can't reach these preparations.
    for (const char* f : {"komoku.dat", "mabu.cnf"}) fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, root / f);
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    MonthLedger ledger;
    // Both bookings go through the same ledger object, so the second builds on the first. The
    // second has the earlier day, 0516 after 0517, and an empty note.
    for (const LedgerLine& line : {LedgerLine{"0517", 1, 1500, "rice"}, LedgerLine{"0516", 23, 200000, ""}})
        addLedgerLine(root, 93, 5, ledger, line, WriteFault{});
}

// Every entry under the folder but the day's backup: its kind, and its
// bytes or link target.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keyed by relative path, so two snapshots compare equal whatever order the folders are listed
    // in. An entry added, removed, or changed in kind or content makes them differ.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path p = it->path();
        const std::string name = fs::relative(p, root).string();
        // Skipping the entry alone would not do: the iterator would still descend and record the
        // contents as "backups/...". The name is the whole relative path, so only a top-level
        // entry matches.
        if (name == "backups") {
            it.disable_recursion_pending();
            continue;
        }
        // Looks at the entry itself, not at what a link points to, and sorts out links before
        // regular files. Following a link to /dev/zero would read without end, and opening a FIFO
        // that has no writer would block, so neither is opened here.
        const fs::file_status st = fs::symlink_status(p);
        if (fs::is_symlink(st))
            entries[name] = "link " + fs::read_symlink(p).string();
        else if (fs::is_regular_file(st))
            entries[name] = "file " + test::readBytes(p);
        else
            entries[name] = "kind " + std::to_string(static_cast<int>(st.type()));
    }
    return entries;
}

// Builds a ledger's leading record: zero bytes for a whole record, with the count as a 16-bit
// number in the first two. The count is not checked, which lets the table below ask for -1 or 301.
std::string header(int count) {
    std::string h(kLedgerRecordBytes, '\0');
    putInt16(h, 0, static_cast<std::int16_t>(count));
    return h;
}

// Goes through the program's own encoder, so the record is well formed and a test case goes wrong
// only where it alters a byte or the count.
std::string record(const char* key, int item, float amount) {
    return encodeLedgerRecord(LedgerLine{key, item, amount, "x"});
}

std::string withHugeAmounts() {
    std::string r = record("0517", 1, 1);
    // The amount sits in bytes 6 to 9, after four bytes of key and two of item number. Each amount
    // fits a single, but three of them come to about -5.1E+38, past the limit of about 3.4E+38, so
    // it is the sum that fails.
    for (std::size_t k = 6; k < 10; ++k) r[k] = '\xFF';  // about -1.7E+38 each
    return header(3) + r + r + r;
}

// An amount file whose number `index` (0-335) is replaced by `token`.
std::string amountsWith(int index, const std::string& token) {
    std::string text;
    for (int k = 0; k < kItemCount * kMonthCount; ++k) {
        // The index counts along the rows from zero. With twelve months to a row, index 40 is 3 *
        // 12 + 4, the fifth number of the fourth row.
        text += k == index ? " " + token + " " : std::string(" 0 ");
        if (k % kMonthCount == kMonthCount - 1) text += "\r\n";
    }
    return text;
}

std::string amountsCutShort() {
    std::string text = newAmountFileText();
    // The five characters taken off are the last " 0 " and its CR LF, so the text stays readable
    // up to the point where one number is missing.
    return text.substr(0, text.size() - 5);  // 335 numbers
}

// A valid item master padded past what 29 records can take.
std::string oversizedItemMaster() {
    // The sample's own records come first and only blanks follow them, so the content gives no
    // other reason for refusal than its size.
    std::string text = test::readBytes(fs::path(MABU_SAMPLE_DATA) / "komoku.dat");
    return text + std::string(70000, ' ') + "\r\n";
}

// Decides what damage() puts in place of the good file. Only Bytes and LinkTo use the string of
// the row; the other kinds leave it empty.
enum class Kind { Bytes, Missing, Fifo, Folder, LinkTo };

// One way to spoil a good household, with the message the run must end in. The content is a
// std::string because ledger bytes contain zeros, at which a C string would stop.
struct Damage {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    const char* file;   // under the household folder
    Kind kind;
    std::string bytes;  // the content, or the link target
    const char* message;
};

const char* const kNotFound = "ファイルが見つかりません(ERR=53)";
const char* const kPastEnd = "ファイルの終わりに達しました(ERR=62)";
const char* const kSubscript = "配列の添字が許される範囲にありません(ERR=9)";
const char* const kMismatch = "型が一致しません(ERR=13)";
const char* const kOverflow = "計算結果がオーバーフローしました(ERR=6)";
const char* const kAccess = "パスまたはファイルにアクセスできません(ERR=75)";
const char* const kPath = "パスが見つかりません(ERR=76)";

// Each row spoils one path, and the rest of the household stays intact. Values sit at the edges:
// tokens replace number 0 and number 335, the first and last; 1E39 is a proper number but beyond a
// single, hence overflow and not a mismatch; the item bytes 1D 00 are 29, low byte first, and need
// the explicit length 2 to keep the zero. The rows are built before main runs, so the sample item
// master must be readable by then.
const Damage kDamages[] = {
    {"ConfigMissing", "mabu.cnf", Kind::Missing, "", kNotFound},
    {"ConfigEmpty", "mabu.cnf", Kind::Bytes, "", kPastEnd},
    {"ConfigOnlyBlanks", "mabu.cnf", Kind::Bytes, " \r\n\r\n", kPastEnd},
    {"ConfigWord", "mabu.cnf", Kind::Bytes, "abc\r\n", kMismatch},
    {"ConfigDigitsThenLetters", "mabu.cnf", Kind::Bytes, "12345xyz\r\n", kMismatch},
    {"ConfigInfinity", "mabu.cnf", Kind::Bytes, "INF\r\n", kMismatch},
    {"ConfigNan", "mabu.cnf", Kind::Bytes, "nan\r\n", kMismatch},
    {"ConfigQuoted", "mabu.cnf", Kind::Bytes, "\"7\"\r\n", kMismatch},
    {"ConfigTooLarge", "mabu.cnf", Kind::Bytes, "1E39\r\n", kOverflow},
    {"ConfigFifo", "mabu.cnf", Kind::Fifo, "", kAccess},
    {"ConfigFolder", "mabu.cnf", Kind::Folder, "", kAccess},
    {"ConfigDevZero", "mabu.cnf", Kind::LinkTo, "/dev/zero", kAccess},
    {"ConfigDevUrandom", "mabu.cnf", Kind::LinkTo, "/dev/urandom", kAccess},

    {"ItemsMissing", "komoku.dat", Kind::Missing, "", kNotFound},
    {"ItemsRecordCutShort", "komoku.dat", Kind::Bytes, "1,1,\"a\"\r\n2,1", kPastEnd},
    {"ItemsIndexTooLarge", "komoku.dat", Kind::Bytes, "29,1,\"x\"\r\n", kSubscript},
    {"ItemsIndexNegative", "komoku.dat", Kind::Bytes, "-1,1,\"x\"\r\n", kSubscript},
    {"ItemsIndexWord", "komoku.dat", Kind::Bytes, "abc,1,\"x\"\r\n", kMismatch},
    {"ItemsIndexDigitsThenLetters", "komoku.dat", Kind::Bytes, "1x,1,\"x\"\r\n", kMismatch},
    {"ItemsFlagNan", "komoku.dat", Kind::Bytes, "1,nan,\"x\"\r\n", kMismatch},
    {"ItemsFlagQuoted", "komoku.dat", Kind::Bytes, "1,\"1\",\"x\"\r\n", kMismatch},
    {"ItemsFifo", "komoku.dat", Kind::Fifo, "", kAccess},
    {"ItemsDevZero", "komoku.dat", Kind::LinkTo, "/dev/zero", kAccess},
    {"ItemsDevUrandom", "komoku.dat", Kind::LinkTo, "/dev/urandom", kAccess},
    {"ItemsOversized", "komoku.dat", Kind::Bytes, oversizedItemMaster(), kAccess},

    {"YearAreaIsAFile", "MAB93", Kind::Bytes, "not a folder", kPath},

    {"BudgetsMissing", "MAB93/yosdt", Kind::Missing, "", kNotFound},
    {"BudgetsCutShort", "MAB93/yosdt", Kind::Bytes, amountsCutShort(), kPastEnd},
    {"BudgetsDigitsThenLetters", "MAB93/yosdt", Kind::Bytes, amountsWith(40, "12345xyz"), kMismatch},
    {"BudgetsInfinity", "MAB93/yosdt", Kind::Bytes, amountsWith(7, "INF"), kMismatch},
    {"BudgetsNan", "MAB93/yosdt", Kind::Bytes, amountsWith(335, "NAN"), kMismatch},
    {"BudgetsQuoted", "MAB93/yosdt", Kind::Bytes, amountsWith(0, "\"7\""), kMismatch},
    {"BudgetsBeyondSingle", "MAB93/yosdt", Kind::Bytes, amountsWith(100, "1E39"), kOverflow},
    {"BudgetsFifo", "MAB93/yosdt", Kind::Fifo, "", kAccess},
    {"BudgetsFolder", "MAB93/yosdt", Kind::Folder, "", kAccess},

    {"ActualsMissing", "MAB93/ruidt", Kind::Missing, "", kNotFound},
    {"ActualsCutShort", "MAB93/ruidt", Kind::Bytes, amountsCutShort(), kPastEnd},
    {"ActualsWord", "MAB93/ruidt", Kind::Bytes, amountsWith(200, "abc"), kMismatch},
    {"ActualsDevZero", "MAB93/ruidt", Kind::LinkTo, "/dev/zero", kAccess},

    {"LedgerCountsMoreThanItHolds", "MAB93/mdat05", Kind::Bytes,
     header(5) + record("0501", 1, 10) + record("0502", 2, 20) + "0503\x03", kPastEnd},
    {"LedgerNewBlockCountingTwo", "MAB93/mdat05", Kind::Bytes, header(2) + std::string(78, '\0'), kPastEnd},
    {"LedgerCountAboveTheMonth", "MAB93/mdat05", Kind::Bytes, header(301) + record("0501", 1, 1), kSubscript},
    {"LedgerCountNegative", "MAB93/mdat05", Kind::Bytes, header(-1) + record("0501", 1, 1), kSubscript},
    {"LedgerItemOutsideTheTable", "MAB93/mdat05", Kind::Bytes, header(1) + record("0501", 1, 1).replace(4, 2, "\x1D\x00", 2),
     kSubscript},
    {"LedgerMonthSumOverflows", "MAB93/mdat05", Kind::Bytes, withHugeAmounts(), kOverflow},
    {"LedgerOversized", "MAB93/mdat05", Kind::Bytes, header(0) + std::string(70000, '\0'), kAccess},
    {"LedgerFifo", "MAB93/mdat05", Kind::Fifo, "", kAccess},
    {"LedgerFolder", "MAB93/mdat05", Kind::Folder, "", kAccess},
    {"LedgerDevZero", "MAB93/mdat05", Kind::LinkTo, "/dev/zero", kAccess},

    {"MemosOversized", "MAB93/memo05", Kind::Bytes, std::string(70000, ' '), kAccess},
    {"MemosFifo", "MAB93/memo05", Kind::Fifo, "", kAccess},
    {"MemosFolder", "MAB93/memo05", Kind::Folder, "", kAccess},
    {"MemosDevUrandom", "MAB93/memo05", Kind::LinkTo, "/dev/urandom", kAccess},
    // Only 31 records of 70 bytes are a memo file; nothing else is written over.
    {"MemosCutShort", "MAB93/memo05", Kind::Bytes, std::string(100, ' '), kAccess},
    {"MemosWithATail", "MAB93/memo05", Kind::Bytes, std::string(2170, ' ') + "tail", kAccess},
    {"MemosLinkedToASystemFile", "MAB93/memo05", Kind::LinkTo, "/etc/passwd", kAccess},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. A failure then shows the row's name instead of a dump of its bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class StoreDamagedFile : public ::testing::TestWithParam<Damage> {
protected:
    // Must run after makeHousehold, because it replaces an entry of a finished household and needs
    // the parent folder, such as MAB93, to exist.
    void damage(const Damage& d) {
        const fs::path file = household() / d.file;
        // The name has to be free first: mkfifo and create_symlink fail on an existing one. For
        // the MAB93 row this removes the year folder with all its contents before a plain file
        // takes its name.
        fs::remove_all(file);
        switch (d.kind) {
        case Kind::Bytes: test::writeBytes(file, d.bytes); break;
        case Kind::Missing: break;
        // ASSERT_EQ returns from this function only, so the test body would still go on after a
        // failure here.
        case Kind::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); break;
        case Kind::Folder: fs::create_directory(file); break;
        case Kind::LinkTo: fs::create_symlink(d.bytes, file); break;
        }
    }
    fs::path household() const { return folder.path() / "household"; }

    // The driver in the household folder; the script and its output lie
    // outside it. Bounded: a hang fails the test instead of blocking it.
    int run(std::string& out) {
        // The script is rewritten for each run and presses a single key.
        test::writeBytes(folder.path() / "s.txt", "key return\n");
        // The cd makes the household the driver's current folder, and the quotes allow blanks in
        // the paths. MABU_SCRIPT_BIN must be a string literal, since it is joined to its
        // neighbours at compile time. When the 20 seconds run out, timeout exits with 124, which
        // the test tells apart from the expected 1.
        const std::string cmd = "cd '" + household().string() + "' && timeout 20 '" MABU_SCRIPT_BIN "' '" +
                                (folder.path() / "s.txt").string() + "' > '" + (folder.path() / "out").string() +
                                "' 2>/dev/null";
        const int raw = std::system(cmd.c_str());
        out = test::readBytes(folder.path() / "out");
        // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 stands
        // for a shell that did not exit normally.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    test::TempFolder folder;
};

TEST_P(StoreDamagedFile, EndsAndChangesNothing) {
    const Damage& d = GetParam();
    fs::create_directory(household());
    makeHousehold(household());
    damage(d);
    // Taken after the damage, so the spoiled entry is part of what must stay: the program may
    // neither repair nor replace it.
    const auto before = snapshot(household());

    std::string out;
    EXPECT_EQ(run(out), 1);
    // Compares the whole output, so anything printed before or after the one fatal line fails the
    // test too.
    EXPECT_EQ(out, std::string("fatal ") + d.message + "\n");
    // Comparing inside EXPECT_TRUE keeps a failure from printing both maps, which can hold 70000
    // bytes of one file.
    EXPECT_TRUE(snapshot(household()) == before) << "the household's files changed";
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDamagedFile, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The failures while writing: the system message, and the files as they
// were before the save began.
struct WriteFailure {
    const char* name;
    // The errno value the injected failure reports; it decides which message is expected.
    int error;
    // How far the writing gets before it fails. For the memo file, 1000 of its 2170 bytes means a
    // failure in the middle, while 0 means one at the start.
    std::size_t afterBytes;
    const char* message;
    // Receives the household folder and the fault, and must pass the fault only to the save under
    // test; loading comes before it.
    std::function<void(const fs::path&, WriteFault)> write;
};

MonthLedger loadedMay(const fs::path& root) {
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(root, 93, 5, ledger, memos, {});
    return ledger;
}

// Saves ledger and memos together. One memo text is changed first, so memos that reached the disk
// in spite of the failure would show in the snapshot.
void saveMay(const fs::path& root, WriteFault fault) {
    MonthLedger ledger = loadedMay(root);
    MonthMemos memos = loadMemos(root, 93, 5);
    memos.texts[3] = "changed";
    saveMonth(root, 93, 5, ledger, memos, fault);
}

// Loads the month first, so the new line is added to the two already booked. Both rows that use
// this fail at byte 0, before the ledger has changed.
void bookInMay(const fs::path& root, WriteFault fault) {
    MonthLedger ledger = loadedMay(root);
    addLedgerLine(root, 93, 5, ledger, LedgerLine{"0520", 2, 300, "new"}, fault);
}

void saveBudgetsOf93(const fs::path& root, WriteFault fault) {
    AmountTable t;
    // A figure a new year area does not contain, so a budget file that was replaced after all
    // would differ from the old one.
    t.amounts[1][1] = 12345678;
    saveBudgets(root, 93, t, fault);
}

void saveActualsOf93(const fs::path& root, WriteFault fault) { saveActuals(root, 93, AmountTable{}, fault); }

void saveMemosOfMay(const fs::path& root, WriteFault fault) {
    MonthMemos memos = loadMemos(root, 93, 5);
    memos.texts[1] = "changed";
    saveMemos(root, 93, 5, memos, fault);
}

// Makes a second year beside 1993. After the failure the snapshot must show no trace of it,
// neither a MAB94 folder nor a half-made one under another name.
void makeYear94(const fs::path& root, WriteFault fault) {
    SilentPrompt prompt;
    ensureYearDataArea(root, 94, true, prompt, fault);
}

const char* const kDiskFull = "ディスクに書き込むスペースがありません(ERR=61)";
const char* const kProtected = "ファイル･ディスクが書き込み禁止です(ERR=70)";

// Six ways of saving, each tried with a full disk (ENOSPC) and with a read-only one (EROFS).
const WriteFailure kWriteFailures[] = {
    {"BudgetsDiskFull", ENOSPC, 100, kDiskFull, saveBudgetsOf93},
    {"BudgetsProtected", EROFS, 0, kProtected, saveBudgetsOf93},
    {"ActualsDiskFull", ENOSPC, 0, kDiskFull, saveActualsOf93},
    {"ActualsProtected", EROFS, 500, kProtected, saveActualsOf93},
    {"MonthDiskFull", ENOSPC, 60, kDiskFull, saveMay},
    {"MonthProtected", EROFS, 0, kProtected, saveMay},
    {"BookingDiskFull", ENOSPC, 0, kDiskFull, bookInMay},
    {"BookingProtected", EROFS, 0, kProtected, bookInMay},
    {"MemosDiskFull", ENOSPC, 1000, kDiskFull, saveMemosOfMay},
    {"MemosProtected", EROFS, 0, kProtected, saveMemosOfMay},
    {"YearAreaDiskFull", ENOSPC, 3000, kDiskFull, makeYear94},
    {"YearAreaProtected", EROFS, 0, kProtected, makeYear94},
};

void PrintTo(const WriteFailure& w, std::ostream* os) { *os << w.name; }

class StoreFailingWrite : public ::testing::TestWithParam<WriteFailure> {};

// Calls the store code in this process, unlike the damaged-file test, so the failure arrives as a
// FatalError that can be caught and not as an exit code.
TEST_P(StoreFailingWrite, EndsAndKeepsTheOldFiles) {
    const WriteFailure& w = GetParam();
    test::TempFolder folder;
    makeHousehold(folder.path());
    const auto before = snapshot(folder.path());
    try {
        w.write(folder.path(), WriteFault{w.afterBytes, w.error});
        // Without this, a save that ignored the fault would pass whenever it wrote the same bytes
        // as before.
        ADD_FAILURE() << "the write went through";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), w.message);
    }
    EXPECT_TRUE(snapshot(folder.path()) == before) << "the household's files changed";
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFailingWrite, ::testing::ValuesIn(kWriteFailures),
                         [](const ::testing::TestParamInfo<WriteFailure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mabu
