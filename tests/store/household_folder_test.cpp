#include "store/household_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

class HouseholdFolder : public ::testing::Test {
protected:
    HouseholdFolder() {
        places.current = top() / "work";
        places.home = (top() / "home").string();
        fs::create_directories(places.current);
    }
    fs::path top() const { return folder.path(); }
    fs::path defaultFolder() const { return top() / "home/.local/share/mabu"; }
    void household(const fs::path& dir) {
        fs::create_directories(dir);
        test::writeBytes(dir / "komoku.dat", "1,1,\"x\"\r\n");
    }

    test::TempFolder folder;
    HouseholdPlaces places;
};

TEST_F(HouseholdFolder, DefaultFolderFollowsXdg) {
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    places.xdgDataHome = (top() / "data").string();
    EXPECT_EQ(defaultHouseholdFolder(places), top() / "data/mabu");
    places.xdgDataHome = "relative/data";  // not absolute: ignored
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    places.xdgDataHome = "";
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    places.home.reset();
    EXPECT_THROW(defaultHouseholdFolder(places), HouseholdError);
}

TEST_F(HouseholdFolder, CurrentFolderOnlyWhenItHoldsAnItemMaster) {
    HouseholdChoice c = chooseHousehold(std::nullopt, places);
    EXPECT_EQ(c.folder, defaultFolder());
    EXPECT_TRUE(c.needsSetUp);
    EXPECT_FALSE(fs::exists(defaultFolder()));  // choosing creates nothing

    household(places.current);
    c = chooseHousehold(std::nullopt, places);
    EXPECT_EQ(c.folder, places.current);
    EXPECT_FALSE(c.needsSetUp);
}

TEST_F(HouseholdFolder, AskedFolder) {
    household(top() / "kept");
    fs::create_directories(top() / "empty");
    fs::create_directories(top() / "other");
    test::writeBytes(top() / "other/notes.txt", "mine");
    test::writeBytes(top() / "plain", "a file");

    struct Case {
        const char* dir;
        bool usable;
        bool needsSetUp;
    };
    for (const Case& c : {Case{"kept", true, false}, Case{"empty", true, true}, Case{"new/deeper", true, true},
                          Case{"other", false, false}, Case{"plain", false, false}}) {
        const fs::path dir = top() / c.dir;
        if (!c.usable) {
            EXPECT_THROW(chooseHousehold(dir, places), HouseholdError) << c.dir;
            continue;
        }
        const HouseholdChoice choice = chooseHousehold(dir, places);
        EXPECT_EQ(choice.folder, dir) << c.dir;
        EXPECT_EQ(choice.needsSetUp, c.needsSetUp) << c.dir;
    }
    // The default folder is never set up over someone's files either.
    fs::create_directories(defaultFolder() / "MAB24");
    EXPECT_THROW(chooseHousehold(std::nullopt, places), HouseholdError);
}

TEST_F(HouseholdFolder, ReadersFindOnlyExistingHouseholds) {
    EXPECT_THROW(findHousehold(std::nullopt, places), HouseholdError);
    EXPECT_THROW(findHousehold(top() / "nowhere", places), HouseholdError);
    EXPECT_FALSE(fs::exists(defaultFolder()));
    EXPECT_FALSE(fs::exists(top() / "nowhere"));
    household(defaultFolder());
    EXPECT_EQ(findHousehold(std::nullopt, places), defaultFolder());
    household(places.current);
    EXPECT_EQ(findHousehold(std::nullopt, places), places.current);
}

TEST_F(HouseholdFolder, SetUpCopiesTheSamplesIntoAPrivateFolder) {
    const fs::path dir = defaultFolder();
    setUpHousehold(dir, MABU_SAMPLE_DATA);
    EXPECT_EQ(test::readBytes(dir / "komoku.dat"), test::readBytes(fs::path(MABU_SAMPLE_DATA) / "komoku.dat"));
    EXPECT_EQ(test::readBytes(dir / "mabu.cnf"), test::readBytes(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf"));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A file already there is the user's: kept.
    test::writeBytes(dir / "mabu.cnf", "2\r\n");
    setUpHousehold(dir, MABU_SAMPLE_DATA);
    EXPECT_EQ(test::readBytes(dir / "mabu.cnf"), "2\r\n");

    EXPECT_THROW(setUpHousehold(top() / "fresh", top() / "no-samples"), HouseholdError);
}

}  // namespace
}  // namespace mabu
