/*
 * Checks how the path functions turn a household folder, a year and a month into file names. They
 * look at what is on the disk: an existing entry is returned in its own spelling, and where there
 * is none the program's usual name is returned. Two entries that differ only in case raise a
 * NameClashError. The reverse step, from a folder name to its year, is covered as well.
 */
#include "store/files/data_paths.h"

#include <gtest/gtest.h>

#include "store/store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(StoreDataPaths, NamesAreFoundInAnyCase) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    fs::create_directory(root / "mab93");
    test::writeBytes(root / "KOMOKU.DAT", "");
    test::writeBytes(root / "Mabu.Cnf", "");
    test::writeBytes(root / "mab93" / "MDAT05", "");
    test::writeBytes(root / "mab93" / "YosDt", "");
    EXPECT_EQ(itemMasterPath(root), root / "KOMOKU.DAT");
    EXPECT_EQ(configurationPath(root), root / "Mabu.Cnf");
    EXPECT_EQ(yearDirPath(root, 93), root / "mab93");
    EXPECT_EQ(ledgerPath(root, 93, 5), root / "mab93" / "MDAT05");
    EXPECT_EQ(budgetPath(root, 93), root / "mab93" / "YosDt");
    // Nothing there: the program's own names, for new files.
    EXPECT_EQ(memoPath(root, 93, 5), root / "mab93" / "memo05");
    EXPECT_EQ(actualsPath(root, 93), root / "mab93" / "ruidt");
    // Folder and file are both absent for year 94, so both parts take the usual spelling, while
    // the memo path above combines a found folder with a new file name.
    EXPECT_EQ(ledgerPath(root, 94, 1), root / "MAB94" / "mdat01");
    // Only ASCII letters fold: a name is never matched by a longer one.
    test::writeBytes(root / "mab93" / "MDAT055", "");
    EXPECT_EQ(ledgerPath(root, 93, 5), root / "mab93" / "MDAT05");
}

TEST(StoreDataPaths, TwoNamesDifferingInCaseAreRefusedNamingBoth) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::TempFolder folder;
    const fs::path root = folder.path();
    fs::create_directory(root / "MAB93");
    test::writeBytes(root / "MAB93" / "MDAT05", "");
    test::writeBytes(root / "MAB93" / "mdat05", "");
    try {
        ledgerPath(root, 93, 5);
        ADD_FAILURE() << "no clash reported";
    } catch (const NameClashError& e) {
        // The clash carries its own wording, which must name both files so that the user can tell
        // which to remove.
        EXPECT_EQ(e.code(), ErrorCode::OwnMessage);
        EXPECT_NE(e.message().find("MAB93/MDAT05"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("MAB93/mdat05"), std::string::npos) << e.message();
    }
    EXPECT_EQ(ledgerPath(root, 93, 6), root / "MAB93" / "mdat06");  // the rest of the folder still works
}

TEST(StoreDataPaths, YearOfFolderName) {
    const std::pair<const char*, int> cases[] = {{"MAB93", 93}, {"mab05", 5}, {"Mab00", 0}, {"MAB9", -1},
                                                 {"MAB930", -1}, {"MAX93", -1}, {"MABx3", -1}, {"backups", -1}};
    // Year 0 is valid, as Mab00 shows, so a name without a year is turned into -1 and not 0.
    for (const auto& [name, year] : cases) EXPECT_EQ(yearOfFolderName(name).value_or(-1), year) << name;
}

}  // namespace
}  // namespace mabu
