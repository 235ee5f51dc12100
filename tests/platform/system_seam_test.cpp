// The system seam's calls that the store's tests do not reach through
// FileWriter: renames that must not replace, second names, listings, a
// file's size told by its end, and programs started and waited for.
#include <gtest/gtest.h>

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
