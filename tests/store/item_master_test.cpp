/*
 * Feeds hand-made bytes to loadItemTable and checks which rows, flags and failures come out, then
 * does the same for the shipped sample data and for readConfiguration. The fixture writes
 * komoku.dat into a temporary folder and loads that folder, so the loader meets a real file. Rows
 * are indexed by item number, with row 0 present and 28 as the highest. Names are compared as raw
 * double-byte text, which keeps the checks independent of source encoding.
 */
#include "store/records/item_master.h"

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

class StoreItemMaster : public ::testing::Test {
protected:
    ItemTable loadFrom(const std::string& bytes) {
        test::writeBytes(folder.path() / "komoku.dat", bytes);
        return loadItemTable(folder.path());
    }
    test::TempFolder folder;
};

TEST_F(StoreItemMaster, RecordsInAnyOrderLaterOnesOverwrite) {
    const ItemTable t = loadFrom(test::readBytes(test::storeFixture("komoku_rules.dat")));
    EXPECT_EQ(t.rows[1].name, "\x8E\xE5\x90\x48");  // 主食
    EXPECT_EQ(t.rows[1].active, 1);
    EXPECT_EQ(t.rows[2].name, "\x8B\xF4\x90\x94");  // 偶数: index 2.5 rounds to the even 2
    EXPECT_EQ(t.rows[3].name, "\x8D\xC4\x92\xE8\x8B\x60");  // 再定義 replaced 調味料
    EXPECT_EQ(t.rows[3].active, 0);
    EXPECT_EQ(t.rows[0].name, "\x83\x5B\x83\x8D");  // ゼロ: index 0 is accepted
    EXPECT_EQ(t.rows[28].name, "\x97\x98\x91\xA7");  // 利息, unquoted
    EXPECT_TRUE(isActiveItem(t, 28));
    // The fixture has no records for these items, so their rows must keep an empty name and read
    // as inactive.
    for (int item = 4; item <= 27; ++item) {
        EXPECT_EQ(t.rows[static_cast<std::size_t>(item)].name, "") << item;
        EXPECT_FALSE(isActiveItem(t, item)) << item;
    }
}

TEST_F(StoreItemMaster, IndexOutsideTheTableIsFatal) {
    // The bounds are checked after rounding: 28.6 becomes 29, one past the last row, although 28
    // itself is valid.
    for (const char* record : {"29,1,\"x\"\r\n", "-1,1,\"x\"\r\n", "28.6,1,\"x\"\r\n", "1E9,1,x\r\n"})
        EXPECT_EQ(test::fatalCode([&] { loadFrom(record); }), ErrorCode::SubscriptOutOfRange) << record;
}

TEST_F(StoreItemMaster, MissingFileOrCutRecordIsFatal) {
    // This check has to come first, while the folder is still empty; the next one writes
    // komoku.dat.
    EXPECT_EQ(test::fatalCode([&] { loadItemTable(folder.path()); }), ErrorCode::FileNotFound);
    EXPECT_EQ(test::fatalCode([&] { loadFrom("1,1,\"a\"\r\n2,1"); }), ErrorCode::InputPastEnd);
}

TEST_F(StoreItemMaster, ALongNameIsReadWhole) {
    // Cut where it is shown, not here.
    const ItemTable t = loadFrom("5,1,\"" + std::string(1200, 'n') + "\"\r\n");
    EXPECT_EQ(t.rows[5].name, std::string(1200, 'n'));
}

TEST_F(StoreItemMaster, OnlyAFlagOfExactlyOneIsActive) {
    // The flag is compared as a number, so 1.0 counts as 1. The 2 shows that nonzero is not
    // enough, and 0.5 would wrongly pass if halves were rounded up.
    const ItemTable t = loadFrom("1,1,a\r\n2,2,b\r\n3,0.5,c\r\n4,1.0,d\r\n");
    EXPECT_TRUE(isActiveItem(t, 1));
    EXPECT_FALSE(isActiveItem(t, 2));
    EXPECT_FALSE(isActiveItem(t, 3));
    EXPECT_TRUE(isActiveItem(t, 4));
}

TEST(StoreSampleData, ItemMasterHasTwentyEightActiveShortNames) {
    const fs::path sample(MABU_SAMPLE_DATA);
    const ItemTable t = loadItemTable(sample);
    for (int item = 1; item <= kItemCount; ++item) {
        const auto& row = t.rows[static_cast<std::size_t>(item)];
        EXPECT_TRUE(isActiveItem(t, item)) << item;
        EXPECT_FALSE(row.name.empty()) << item;
        // The limit counts bytes, not characters: 主食 is two characters but four bytes.
        EXPECT_LE(row.name.size(), 10u) << item;
    }
    EXPECT_EQ(t.rows[1].name, "\x8E\xE5\x90\x48");  // 主食
    EXPECT_EQ(t.rows[23].name, "\x8B\x8B\x97\x5E");  // 給与

    const std::string bytes = test::readBytes(sample / "komoku.dat");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
}

TEST(StoreSampleData, ConfigurationSelectsTheFirstScheme) {
    EXPECT_EQ(readConfiguration(MABU_SAMPLE_DATA), 1.0f);
    EXPECT_EQ(test::readBytes(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf"), "1\r\n");
}

TEST(StoreConfiguration, OnlyTheFirstValueCounts) {
    test::TempFolder folder;
    test::writeBytes(folder.path() / "mabu.cnf", " 2 \r\nrubbish\r\n");
    EXPECT_EQ(readConfiguration(folder.path()), 2.0f);
    test::writeBytes(folder.path() / "mabu.cnf", "");
    EXPECT_EQ(test::fatalCode([&] { readConfiguration(folder.path()); }), ErrorCode::InputPastEnd);
}

TEST(StoreConfiguration, AHugeFileGivesItsFirstValueWithoutReadingOn) {
    // A terabyte, sparse: reading it whole could never finish.
    test::TempFolder folder;
    const fs::path file = folder.path() / "mabu.cnf";
    test::writeBytes(file, "2\r\n");
    std::error_code ec;
    // The error_code overload lets a file system without such sizes skip the test instead of
    // throwing. The added part reads as zero bytes, which the reader must not go looking through.
    fs::resize_file(file, std::uintmax_t{1} << 40, ec);
    if (ec) GTEST_SKIP() << "no sparse file of that size here: " << ec.message();
    EXPECT_EQ(readConfiguration(folder.path()), 2.0f);
}

}  // namespace
}  // namespace mabu
