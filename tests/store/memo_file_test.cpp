#include "store/records/memo_file.h"

#include <gtest/gtest.h>

#include "store/files/data_paths.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

class StoreMemo : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(yearDirPath(root(), 5)); }
    const fs::path& root() const { return folder.path(); }
    fs::path file() const { return memoPath(root(), 5, 12); }
    test::TempFolder folder;
};

// 35 full-width characters: exactly 70 bytes.
std::string fullWidthMemo() {
    std::string text;
    for (int k = 0; k < 35; ++k) text += "\x83\x41";  // ア
    return text;
}

TEST_F(StoreMemo, RecordsStandAtTheirDayAndKeepTheirBytes) {
    MonthMemos memos = parseMemoFile(std::string(kMemoFileBytes, ' '));
    memos.texts[1] = fullWidthMemo();
    memos.texts[2] = "\x8A\xC3 short";
    memos.texts[31] = std::string(80, 'x');
    saveMemos(root(), 5, 12, memos, {});

    const std::string bytes = test::readBytes(file());
    ASSERT_EQ(bytes.size(), kMemoFileBytes);
    EXPECT_EQ(bytes.substr(0, 70), fullWidthMemo());
    EXPECT_EQ(bytes.substr(70, 70), "\x8A\xC3 short" + std::string(62, ' '));
    EXPECT_EQ(bytes.substr(30 * 70), std::string(70, 'x'));

    const MonthMemos back = loadMemos(root(), 5, 12);
    EXPECT_EQ(back.texts[1], fullWidthMemo());
    EXPECT_EQ(back.texts[2].size(), kMemoBytes);
}

TEST_F(StoreMemo, MissingFileReadsAsSpacesAndIsCreated) {
    const MonthMemos memos = loadMemos(root(), 5, 12);
    for (int day = 1; day <= kMemoDays; ++day) EXPECT_EQ(memos.texts[static_cast<std::size_t>(day)], std::string(70, ' '));
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(test::fatalCode([&] { loadMemos(root(), 6, 12); }), ErrorCode::FileNotFound);
}

// Anything but 31 records of 70 bytes is no memo file: refused and left as
// it is, so nothing is ever written over it.
TEST_F(StoreMemo, OnlyThirtyOneRecordsAreAMemoFile) {
    for (const std::string& bytes : {std::string(), std::string(70, 'a') + "bb", std::string(kMemoFileBytes - 1, ' '),
                                     std::string(kMemoFileBytes, ' ') + "tail"}) {
        test::writeBytes(file(), bytes);
        EXPECT_EQ(test::fatalCode([&] { loadMemos(root(), 5, 12); }), ErrorCode::PathFileAccessError) << bytes.size();
        EXPECT_EQ(test::readBytes(file()), bytes);
    }
}

// A memo file that is a link to a file of the right size elsewhere: saving
// replaces the link in the household and never writes into its target.
TEST_F(StoreMemo, SavingNeverWritesThroughALink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    const fs::path elsewhere = root() / "users-own-file";
    const std::string own(kMemoFileBytes, 'u');
    test::writeBytes(elsewhere, own);
    fs::create_symlink(elsewhere, file());
    MonthMemos memos = loadMemos(root(), 5, 12);
    memos.texts[1] = "typed";
    saveMemos(root(), 5, 12, memos, {});
    EXPECT_EQ(test::readBytes(elsewhere), own);
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(test::readBytes(file()).substr(0, 5), "typed");
}

}  // namespace
}  // namespace mabu
