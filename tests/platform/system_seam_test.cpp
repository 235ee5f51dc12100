// The system seam's calls that the store's tests do not reach through
// FileWriter: renames that must not replace, second names, listings, a
// file's size told by its end, and programs started and waited for.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <thread>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "support/temp_folder.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened as well as for an empty one. Binary mode
// keeps Windows from changing line ends.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlatformSystemSeam, RenameWithoutReplaceLeavesAnExistingName) {
    test::TempFolder dir;
    // Each temporary stream is closed at the end of its statement, so the bytes are in the file
    // before the next call looks at it.
    std::ofstream(dir.path() / "a") << "new";
    std::ofstream(dir.path() / "b") << "old";
    // The seam's calls return 0 or an errno number as their result. With false as the last
    // argument a taken name gives EEXIST, and the file under it keeps its bytes.
    EXPECT_EQ(sys::renameFile(dir.path() / "a", dir.path() / "b", false), EEXIST);
    EXPECT_EQ(contentOf(dir.path() / "b"), "old");
    EXPECT_EQ(sys::renameFile(dir.path() / "a", dir.path() / "c", false), 0);
    EXPECT_EQ(contentOf(dir.path() / "c"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

TEST(PlatformSystemSeam, AFolderRenamedWithoutReplaceNeverTakesAnEmptyFolder) {
    test::TempFolder dir;
    fs::create_directory(dir.path() / "made");
    std::ofstream(dir.path() / "made" / "file") << "bytes";
    fs::create_directory(dir.path() / "empty");
    // POSIX rename lets a folder take the place of an empty one, so a plain rename would succeed
    // here. The refusal has to hold for this case too, or the empty folder would silently vanish.
    EXPECT_EQ(sys::renameFile(dir.path() / "made", dir.path() / "empty", false), EEXIST);
    EXPECT_TRUE(fs::is_empty(dir.path() / "empty"));
    EXPECT_EQ(sys::renameFile(dir.path() / "made", dir.path() / "named", false), 0);
    EXPECT_EQ(contentOf(dir.path() / "named" / "file"), "bytes");
}

TEST(PlatformSystemSeam, AnExchangeSwapsTwoNamesOrSaysItCannot) {
    test::TempFolder dir;
    fs::create_directory(dir.path() / "a");
    std::ofstream(dir.path() / "a" / "file") << "from a";
    std::ofstream(dir.path() / "b") << "b";
    const int err = sys::exchangeFiles(dir.path() / "a", dir.path() / "b");
    // Some file systems cannot swap two names in one step, and ENOTSUP is the agreed answer there;
    // any other error still fails the test below.
    if (err == ENOTSUP) GTEST_SKIP() << "this file system cannot exchange names";
    ASSERT_EQ(err, 0);
    EXPECT_EQ(contentOf(dir.path() / "a"), "b");
    EXPECT_EQ(contentOf(dir.path() / "b" / "file"), "from a");
    EXPECT_EQ(sys::exchangeFiles(dir.path() / "a", dir.path() / "missing"), ENOENT);
}

TEST(PlatformSystemSeam, AFolderIsWritableOnlyWhenNamesCanBeMadeInIt) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder has no permission bits on Windows";
#else
    test::TempFolder dir;
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(sys::checkWritable(dir.path() / "folder"), 0);
    EXPECT_EQ(sys::checkWritable(dir.path() / "missing"), ENOENT);
    // Read and write without the search bit: no name can be made in the folder, so a check of the
    // write bit alone would give the wrong answer.
    fs::permissions(dir.path() / "folder", fs::perms::owner_read | fs::perms::owner_write);
    const int err = sys::checkWritable(dir.path() / "folder");
    // The permissions come back before the skip or the check, so neither leaves the folder shut;
    // the result waits in err meanwhile.
    fs::permissions(dir.path() / "folder", fs::perms::owner_all);
    if (::geteuid() == 0) GTEST_SKIP() << "root may make names in any folder";
    EXPECT_EQ(err, EACCES);
#endif
}

TEST(PlatformSystemSeam, ALinkIsASecondNameAndListingsTellKinds) {
    test::TempFolder dir;
    std::ofstream(dir.path() / "file") << "bytes";
    ASSERT_EQ(sys::linkFile(dir.path() / "file", dir.path() / "again"), 0);
    ASSERT_EQ(sys::makeFolder(dir.path() / "sub"), 0);
#ifndef _WIN32
    // Symbolic links need a privilege on Windows.
    fs::create_symlink("file", dir.path() / "link");
#endif
    sys::FileInfo info;
    ASSERT_EQ(sys::pathInfo(dir.path() / "again", false, info), 0);
    EXPECT_EQ(info.links, 2u);
    EXPECT_EQ(info.size, 5u);
    // info still holds the answer for the second name, so a failed call must overwrite the kind
    // and not leave Regular behind.
    EXPECT_EQ(sys::pathInfo(dir.path() / "none", false, info), ENOENT);
    EXPECT_EQ(info.kind, sys::FileKind::Missing);

    std::vector<sys::FolderEntry> entries;
    ASSERT_EQ(sys::listFolder(dir.path(), entries), 0);
    std::map<std::string, sys::FileKind> kinds;
    for (const auto& e : entries) kinds[e.name] = e.kind;
    const std::map<std::string, sys::FileKind> expected{{"again", sys::FileKind::Regular},
                                                         {"file", sys::FileKind::Regular},
#ifndef _WIN32
                                                         {"link", sys::FileKind::Link},
#endif
                                                         {"sub", sys::FileKind::Folder}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(sys::listFolder(dir.path() / "none", entries), ENOENT);
}

TEST(PlatformSystemSeam, ContentSizeIsWhereTheFileEndsAndMovesNothing) {
    test::TempFolder dir;
    std::ofstream(dir.path() / "file") << "0123456789";
    sys::FileHandle file;
    ASSERT_EQ(sys::openFile(dir.path() / "file", sys::OpenFlags::Read, file), 0);
    std::string bytes;
    // Reading all 10 bytes leaves the handle at offset 10. The two bytes appended through another
    // stream make the size 12, which contentSize must find without moving the handle, or the next
    // read would not give just ab.
    ASSERT_EQ(sys::readToEnd(file, bytes), 0);
    std::ofstream(dir.path() / "file", std::ios::app) << "ab";
    std::uint64_t size = 0;
    ASSERT_EQ(sys::contentSize(file, size), 0);
    EXPECT_EQ(size, 12u);
    // Read on from where it stood: only what came after.
    bytes.clear();
    ASSERT_EQ(sys::readToEnd(file, bytes), 0);
    EXPECT_EQ(bytes, "ab");
}

TEST(PlatformSystemSeam, PipesAndCharacterDevicesAreStreams) {
#ifdef _WIN32
    GTEST_SKIP() << "no named pipes in folders on Windows";
#else
    test::TempFolder dir;
    // No one opens the other end of the pipe, so a call that opened it for reading in the usual
    // blocking way would wait forever.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    sys::FileInfo info;
    ASSERT_EQ(sys::pathInfo(dir.path() / "pipe", true, info), 0);
    EXPECT_EQ(info.kind, sys::FileKind::Stream);
    ASSERT_EQ(sys::pathInfo("/dev/null", true, info), 0);
    EXPECT_EQ(info.kind, sys::FileKind::Stream);
    std::vector<sys::FolderEntry> entries;
    ASSERT_EQ(sys::listFolder(dir.path(), entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, sys::FileKind::Stream);
#endif
}

TEST(PlatformSystemSeam, AProgramRunGivesItsOutputAndExit) {
#ifdef _WIN32
    GTEST_SKIP() << "no POSIX shell on Windows; nothing there starts programs";
#endif
    // A program ended by a signal has exited false and exitCode -1, so the code counts only when
    // exited is true.
    struct Case {
        std::vector<std::string> args;
        bool exited;
        int exitCode;
        std::string output;
    };
    // Standard output and standard error arrive in one string, so the first script gives outerr.
    // In the second, read fails at the end of the empty input and the shell goes on to exit 3. The
    // third shell kills itself.
    const Case cases[] = {
        {{"-c", "printf out; printf err >&2"}, true, 0, "outerr"},
        {{"-c", "read x || exit 3"}, true, 3, ""},  // its input is empty
        {{"-c", "kill -9 $$"}, false, -1, ""},
    };
    for (const Case& c : cases) {
        const sys::ProgramRun run = sys::runProgram("sh", c.args, sys::processEnvironment());
        EXPECT_EQ(run.startError, 0);
        EXPECT_EQ(run.exited, c.exited) << c.args[1];
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1];
        EXPECT_EQ(run.output, c.output) << c.args[1];
    }
    // A program that cannot be found is told apart from one that ran and failed: the reason is in
    // startError.
    EXPECT_EQ(sys::runProgram("mabu-no-such-program", {}, {}).startError, ENOENT);
}

// Returns only the bytes that came, so a short or empty result shows where the file ended; readAt
// still has to return 0 then.
std::string readFrom(sys::FileRef file, sys::FileOffset offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    EXPECT_EQ(sys::readAt(file, offset, bytes.data(), size, got), 0);
    bytes.resize(got);
    return bytes;
}

// The ASSERTs in here end only this function, not the test that called it. The close is checked
// because a write error may not show before it.
void writeNew(const fs::path& path, std::string_view bytes) {
    sys::FileHandle out;
    ASSERT_EQ(sys::openFile(path, sys::OpenFlags::Write | sys::OpenFlags::Create | sys::OpenFlags::Truncate, out), 0);
    ASSERT_EQ(sys::writeAll(out, bytes), 0);
    ASSERT_EQ(out.closeChecked(), 0);
}

// The export reads a file while the program writes it, and the program
// replaces it whole while the export still has it open (Windows replaces
// it once the reader lets go, soon after).
TEST(PlatformSystemSeam, AFileOpenForReadingIsWrittenAndReplacedMeanwhile) {
    test::TempFolder dir;
    const fs::path file = dir.path() / "data.dat";
    sys::FileHandle writer;
    ASSERT_EQ(sys::openFile(file, sys::OpenFlags::ReadWrite | sys::OpenFlags::Create, writer), 0);
    std::size_t written = 0;
    ASSERT_EQ(sys::writeAt(writer, "old bytes", 0, written), 0);
    sys::FileHandle reader;
    ASSERT_EQ(sys::openFile(file, sys::OpenFlags::Read, reader), 0);
    EXPECT_EQ(readFrom(reader, 0, 64), "old bytes");
    // Written while the reader is open: the same three bytes read again must show the change, so
    // neither handle may hold bytes back in a buffer.
    ASSERT_EQ(sys::writeAt(writer, "OLD", 0, written), 0);
    EXPECT_EQ(readFrom(reader, 0, 3), "OLD");
    ASSERT_EQ(sys::flush(writer), 0);
    ASSERT_EQ(writer.closeChecked(), 0);

    writeNew(dir.path() / "data.tmp", "new");
    // The reader is let go on another thread after about 100 ms, so a rename that has to wait for
    // it can finish. Until the join, reader belongs to that thread. The rename is checked with
    // EXPECT because an ASSERT returning here would destroy a joinable thread and end the whole
    // test program.
    std::thread readerDone([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reader = sys::FileHandle();
    });
    EXPECT_EQ(sys::renameFile(dir.path() / "data.tmp", file), 0);
    readerDone.join();
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(sys::flushFolder(dir.path()), 0);
}

// Reads and writes at an offset leave where the file stands, as pread and
// pwrite do.
TEST(PlatformSystemSeam, OffsetReadsAndWritesLeaveThePosition) {
    test::TempFolder dir;
    sys::FileHandle file;
    ASSERT_EQ(sys::openFile(dir.path() / "f", sys::OpenFlags::ReadWrite | sys::OpenFlags::Create, file), 0);
    std::size_t written = 0;
    ASSERT_EQ(sys::writeAt(file, "abcdef", 0, written), 0);
    EXPECT_EQ(written, 6u);
    EXPECT_EQ(readFrom(file, 2, 2), "cd");
    EXPECT_EQ(readFrom(file, 4, 10), "ef");  // short only where the file ends
    EXPECT_EQ(readFrom(file, 10, 4), "");
    // The handle still stands at 0 after one write and three reads at offsets, so reading to the
    // end gives all six bytes.
    std::string all;
    ASSERT_EQ(sys::readToEnd(file, all), 0);
    EXPECT_EQ(all, "abcdef");
}

TEST(PlatformSystemSeam, AFolderLockedOnceIsRefusedUntilLetGo) {
    test::TempFolder dir;
    sys::FileHandle first, second;
    ASSERT_EQ(sys::lockFolder(dir.path(), first), 0);
    // The refusal has to come even inside one process, so the lock must belong to the open handle;
    // a lock held per process would be granted again here.
    EXPECT_EQ(sys::lockFolder(dir.path(), second), EWOULDBLOCK);
    EXPECT_FALSE(second.isOpen());
    first = sys::FileHandle();
    EXPECT_EQ(sys::lockFolder(dir.path(), second), 0);
    EXPECT_EQ(sys::lockFolder(dir.path() / "none", first), ENOENT);
}

// A household under a user name in Japanese: UTF-8 inside, the system's own
// form at its calls.
TEST(PlatformSystemSeam, JapaneseNamesGoThroughEveryCall) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / fs::path(u8"山田");
    ASSERT_EQ(sys::makeFolder(folder), 0);
    writeNew(folder / fs::path(u8"家計.tmp"), "yen");
    ASSERT_EQ(sys::renameFile(folder / fs::path(u8"家計.tmp"), folder / fs::path(u8"家計.dat")), 0);
    std::vector<sys::FolderEntry> entries;
    ASSERT_EQ(sys::listFolder(folder, entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    // The listing gives the name in UTF-8: three bytes for each of 家計, then .dat.
    EXPECT_EQ(entries[0].name, "\xE5\xAE\xB6\xE8\xA8\x88.dat");
    sys::FileInfo info;
    ASSERT_EQ(sys::pathInfo(folder / fs::path(u8"家計.dat"), true, info), 0);
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(info.kind, sys::FileKind::Regular);
    fs::path made;
    sys::FileHandle temp;
    ASSERT_EQ(sys::makeTemporaryFile(folder / fs::path(u8"予備XXXXXX"), temp, made), 0);
    EXPECT_EQ(made.parent_path(), folder);
    // The six X are replaced one for one, so the name is the 6 UTF-8 bytes of 予備 plus 6 more.
    EXPECT_EQ(made.filename().string().size(), std::string("\xE4\xBA\x88\xE5\x82\x99").size() + 6);
}

TEST(PlatformSystemSeam, FailuresAreTheErrnoNumbersTheStoreExpects) {
    test::TempFolder dir;
    writeNew(dir.path() / "file", "x");
    // This handle goes through four failing opens and must stay closed, which the last check
    // confirms.
    sys::FileHandle h;
    EXPECT_EQ(sys::openFile(dir.path() / "none", sys::OpenFlags::Read, h), ENOENT);
    EXPECT_EQ(sys::openFile(dir.path() / "none" / "deeper", sys::OpenFlags::Read, h), ENOENT);
    EXPECT_EQ(sys::openFile(dir.path() / "file", sys::OpenFlags::Folder, h), ENOTDIR);
    EXPECT_EQ(sys::openFile(dir.path(), sys::OpenFlags::Write, h), EISDIR);
    EXPECT_EQ(sys::makeFolder(dir.path() / "file"), EEXIST);
    EXPECT_EQ(sys::linkFile(dir.path() / "file", dir.path() / "file"), EEXIST);
    EXPECT_EQ(sys::removeFile(dir.path() / "none"), ENOENT);
    EXPECT_EQ(sys::checkWritable(dir.path() / "file"), 0);
    ASSERT_EQ(sys::setMode(dir.path() / "file", 0444), 0);
    sys::FileInfo info;
    ASSERT_EQ(sys::pathInfo(dir.path() / "file", true, info), 0);
    // 0222 covers the write bits of owner, group and others, so all three must be off after 0444.
    EXPECT_EQ(info.mode & 0222, 0u);
    EXPECT_EQ(sys::removeFile(dir.path() / "file"), 0);  // a read-only file goes from a writable folder
    EXPECT_FALSE(h.isOpen());
}

}  // namespace
}  // namespace mabu
