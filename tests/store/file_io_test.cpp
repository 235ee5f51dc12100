/*
 * Checks how files are replaced, extended and cleaned up, by watching the calls a FileWriter
 * makes. A WriteFault's beforeCall hook runs ahead of each call; returning 0 lets the call go on,
 * and an errno value makes it fail. The tests use the hook either to record the order of calls or
 * to fail at a chosen one, then look at what is left in the folder.
 */
#include "store/files/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// The write-class calls a writer makes, in order.
WriteFault recording(std::vector<WriteCall>& calls) {
    // The hook keeps a reference to the caller's vector, so the vector must outlive the writer
    // that holds this fault.
    WriteFault fault;
    fault.beforeCall = [&calls](WriteCall call) {
        calls.push_back(call);
        return 0;
    };
    return fault;
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

mode_t modeOf(const fs::path& file) {
    // The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and
    // sticky.
    struct stat st {};
    EXPECT_EQ(::stat(file.string().c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(StoreFileWriter, AReplacementIsFlushedBeforeItsRenameAndTheFolderAfter) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "yosdt";
    test::writeBytes(file, "old");
    std::vector<WriteCall> calls;
    FileWriter(recording(calls)).replaceFile(file, "new");
    // The order matters. The data is flushed before the rename, or a crash could leave the final
    // name on an incomplete file; the folder is flushed after it, so that the rename itself lasts.
    const std::vector<WriteCall> expected = {WriteCall::Permission, WriteCall::Open,   WriteCall::Chmod,
                                             WriteCall::Write,      WriteCall::Sync,   WriteCall::Rename,
                                             WriteCall::SyncFolder};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(test::readBytes(file), "new");
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(StoreFileWriter, AReplacedFileKeepsItsModeAndANewOneGetsTheUsualMode) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX mode bits";
#endif
    test::TempFolder folder;
    const fs::path file = folder.path() / "ruidt";
    // 0604 is a mode no usual umask gives a new file, so finding it afterwards shows it was
    // carried over.
    test::writeBytes(file, "old");
    ::chmod(file.string().c_str(), 0604);
    FileWriter().replaceFile(file, "new");
    EXPECT_EQ(modeOf(file), 0604u);

    // The umask belongs to the whole process, so it is fixed for this one call and then put back.
    // 0666 without the bits of 022 gives the expected 0644.
    const mode_t mask = ::umask(022);
    FileWriter().replaceFile(folder.path() / "fresh", "new");
    ::umask(mask);
    EXPECT_EQ(modeOf(folder.path() / "fresh"), 0644u) << "as open(..., 0666) would make it";
}

// A failure at any call before the rename leaves the old file and no
// temporary one; from the rename on, the new file stands.
TEST(StoreFileWriter, AFailureAtAnyCallLeavesOneWholeFile) {
    // Seven is the number of calls in the replacement sequence expected above; a change to that
    // sequence needs a change here.
    for (std::size_t failAt = 0; failAt < 7; ++failAt) {
        test::TempFolder folder;
        const fs::path file = folder.path() / "memo05";
        test::writeBytes(file, "old");
        std::size_t n = 0;
        WriteFault fault;
        fault.beforeCall = [&](WriteCall) { return n++ == failAt ? EIO : 0; };
        EXPECT_EQ(test::fatalCode([&] { FileWriter(fault).replaceFile(file, "new"); }), ErrorCode::DeviceIoError)
            << failAt;
        // Call 5 is the rename, and when it fails the old file is still there. Only call 6, the
        // folder's flush, comes after the new file has taken the name.
        EXPECT_EQ(test::readBytes(file), failAt < 6 ? "old" : "new") << failAt;
        EXPECT_EQ(entries(folder.path()), 1u) << "a temporary file left, call " << failAt;
    }
}

TEST(StoreFileWriter, BookingFlushesTheRecordBeforeTheCountAndTheCountAfter) {
    test::TempFolder folder;
    fs::create_directory(yearDirPath(folder.path(), 93));
    test::writeBytes(ledgerPath(folder.path(), 93, 5), newLedgerFileText());
    MonthLedger ledger;
    std::vector<WriteCall> calls;
    ASSERT_TRUE(addLedgerLine(folder.path(), 93, 5, ledger, LedgerLine{"0501", 1, 100, "x"}, recording(calls)));
    // No rename occurs, because the ledger is changed in place. The first write and flush are the
    // record's, the second the count's, so a stop in between leaves a count that does not yet
    // include the new record.
    const std::vector<WriteCall> expected = {WriteCall::Open, WriteCall::Write, WriteCall::Sync, WriteCall::Write,
                                             WriteCall::Sync};
    EXPECT_EQ(calls, expected);
}

TEST(StoreFileWriter, OnlyOurTemporaryNamesAreClearedAway) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    struct Name {
        const char* name;
        bool temporary;
    };
    const Name names[] = {
        {".yosdt.mabu-a1B2c3", true}, {".MAB94.mabu-Zz09Qq", true}, {".ruidt.new", true},  {".MAB94.new", true},
        {".yosdt.mabu-abc", false},   {"yosdt", false},             {".hidden", false},    {"backups", false},
        {"MAB93", false},             {"notes.new", false},         {".mabu-a1B2c3", false},
        // Hidden files of the user's own that only look like ours.
        {".shopping.new", false},     {".draft.new", false},        {".notes.mabu-a1B2c3", false},
        {".MDAT05.new", true},        {".mabu.chg.mabu-x1Y2z3", true},
    };
    test::TempFolder folder;
    for (const Name& n : names) {
        EXPECT_EQ(isTemporaryName(n.name), n.temporary) << n.name;
        // Names containing the capitals MAB become folders with a file inside, so the clean-up has
        // to remove a filled folder as well as plain files.
        if (std::string(n.name).find("MAB") != std::string::npos) {
            fs::create_directory(folder.path() / n.name);
            test::writeBytes(folder.path() / n.name / "inside", "x");
        } else {
            test::writeBytes(folder.path() / n.name, "x");
        }
    }
    // The link has a temporary name but points to a real year folder, made by the loop above.
    fs::create_symlink(folder.path() / "MAB93", folder.path() / ".memo02.new");
    FileWriter writer;
    removeTemporaries(folder.path(), writer);
    for (const Name& n : names) EXPECT_EQ(fs::exists(folder.path() / n.name), !n.temporary) << n.name;
    EXPECT_TRUE(fs::exists(folder.path() / "MAB93" / "inside")) << "a link is removed, not followed";
    // Asks about the link itself, since fs::exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(folder.path() / ".memo02.new"));
}

}  // namespace
}  // namespace mabu
