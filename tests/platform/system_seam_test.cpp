// The system seam's calls that the store's tests do not reach through
// FileWriter: renames that must not replace, second names, listings, a
// file's size told by its end, and programs started and waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlatformSystemSeam, RenameWithoutReplaceLeavesAnExistingName) {
    test::TempFolder dir;
    std::ofstream(dir.path() / "a") << "new";
    std::ofstream(dir.path() / "b") << "old";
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
    if (err == ENOTSUP) GTEST_SKIP() << "this file system cannot exchange names";
    ASSERT_EQ(err, 0);
    EXPECT_EQ(contentOf(dir.path() / "a"), "b");
    EXPECT_EQ(contentOf(dir.path() / "b" / "file"), "from a");
    EXPECT_EQ(sys::exchangeFiles(dir.path() / "a", dir.path() / "missing"), ENOENT);
}

TEST(PlatformSystemSeam, AFolderIsWritableOnlyWhenNamesCanBeMadeInIt) {
    test::TempFolder dir;
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(sys::checkWritable(dir.path() / "folder"), 0);
    EXPECT_EQ(sys::checkWritable(dir.path() / "missing"), ENOENT);
    fs::permissions(dir.path() / "folder", fs::perms::owner_read | fs::perms::owner_write);
    const int err = sys::checkWritable(dir.path() / "folder");
    fs::permissions(dir.path() / "folder", fs::perms::owner_all);
    if (::geteuid() == 0) GTEST_SKIP() << "root may make names in any folder";
    EXPECT_EQ(err, EACCES);
}

TEST(PlatformSystemSeam, ALinkIsASecondNameAndListingsTellKinds) {
    test::TempFolder dir;
    std::ofstream(dir.path() / "file") << "bytes";
    ASSERT_EQ(sys::linkFile(dir.path() / "file", dir.path() / "again"), 0);
    ASSERT_EQ(sys::makeFolder(dir.path() / "sub"), 0);
    fs::create_symlink("file", dir.path() / "link");
    sys::FileInfo info;
    ASSERT_EQ(sys::pathInfo(dir.path() / "again", false, info), 0);
    EXPECT_EQ(info.links, 2u);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(sys::pathInfo(dir.path() / "none", false, info), ENOENT);
    EXPECT_EQ(info.kind, sys::FileKind::Missing);

    std::vector<sys::FolderEntry> entries;
    ASSERT_EQ(sys::listFolder(dir.path(), entries), 0);
    std::map<std::string, sys::FileKind> kinds;
    for (const auto& e : entries) kinds[e.name] = e.kind;
    const std::map<std::string, sys::FileKind> expected{{"again", sys::FileKind::Regular},
                                                         {"file", sys::FileKind::Regular},
                                                         {"link", sys::FileKind::Link},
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
    test::TempFolder dir;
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
}

TEST(PlatformSystemSeam, AProgramRunGivesItsOutputAndExit) {
    struct Case {
        std::vector<std::string> args;
        bool exited;
        int exitCode;
        std::string output;
    };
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
    EXPECT_EQ(sys::runProgram("mabu-no-such-program", {}, {}).startError, ENOENT);
}

}  // namespace
}  // namespace mabu
