/*
 * Checks how the household folder is chosen, found and set up. chooseHousehold takes an asked-for
 * folder or, without one, the current folder if it holds an item master, and otherwise the default
 * folder; it reports whether a set-up is needed but creates nothing. findHousehold accepts only a
 * household that already exists. setUpHousehold copies the samples in, and the item master's
 * presence is what marks the folder as a household from then on.
 */
#include "app/main/household_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Gives each test its own current folder and home under a temporary folder, so the machine's real
// home is not touched. Only the current folder is created; the home exists merely as a path until
// a test makes it.
class StoreHouseholdFolder : public ::testing::Test {
protected:
    StoreHouseholdFolder() {
        places.current = top() / "work";
        places.home = (top() / "home").string();
        fs::create_directories(places.current);
    }
    fs::path top() const { return folder.path(); }
    fs::path defaultFolder() const { return top() / "home/.local/share/mabu"; }
    // An item master alone is enough to make a folder count as a household.
    void household(const fs::path& dir) {
        fs::create_directories(dir);
        test::writeBytes(dir / "komoku.dat", "1,1,\"x\"\r\n");
    }

    test::TempFolder folder;
    HouseholdPlaces places;
};

TEST_F(StoreHouseholdFolder, AnItemMasterInUpperCaseMakesAHousehold) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    const fs::path dos = top() / "dos";
    fs::create_directories(dos);
    test::writeBytes(dos / "KOMOKU.DAT", "1,1,\"x\"\r\n");
    EXPECT_EQ(chooseHousehold(dos, places).folder, dos);
    EXPECT_FALSE(chooseHousehold(dos, places).needsSetUp);
    EXPECT_EQ(findHousehold(dos, places), dos);
    test::writeBytes(places.current / "Komoku.Dat", "1,1,\"x\"\r\n");
    EXPECT_EQ(chooseHousehold(std::nullopt, places).folder, places.current);
    // Two item masters: neither is guessed.
    test::writeBytes(dos / "komoku.dat", "1,1,\"y\"\r\n");
    // The folder now holds KOMOKU.DAT and komoku.dat, so both functions refuse it.
    EXPECT_THROW(chooseHousehold(dos, places), HouseholdError);
    EXPECT_THROW(findHousehold(dos, places), HouseholdError);
}

TEST_F(StoreHouseholdFolder, DefaultFolderFollowsXdg) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the default household folder is Documents, not XDG's";
#endif
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    places.xdgDataHome = (top() / "data").string();
    EXPECT_EQ(defaultHouseholdFolder(places), top() / "data/mabu");
    places.xdgDataHome = "relative/data";  // not absolute: ignored
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    // An empty value is treated like an unset one.
    places.xdgDataHome = "";
    EXPECT_EQ(defaultHouseholdFolder(places), defaultFolder());
    // With neither a usable data folder nor a home there is nothing to build the default from, so
    // it throws.
    places.home.reset();
    EXPECT_THROW(defaultHouseholdFolder(places), HouseholdError);
}

TEST_F(StoreHouseholdFolder, CurrentFolderOnlyWhenItHoldsAnItemMaster) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the default household folder is Documents, not XDG's";
#endif
    HouseholdChoice c = chooseHousehold(std::nullopt, places);
    EXPECT_EQ(c.folder, defaultFolder());
    EXPECT_TRUE(c.needsSetUp);
    EXPECT_FALSE(fs::exists(defaultFolder()));  // choosing creates nothing

    household(places.current);
    c = chooseHousehold(std::nullopt, places);
    EXPECT_EQ(c.folder, places.current);
    EXPECT_FALSE(c.needsSetUp);
}

TEST_F(StoreHouseholdFolder, AskedFolder) {
    household(top() / "kept");
    // Cases that may be set up are an empty folder and one that does not exist yet, even with a
    // missing parent. A folder with other files in it and a plain file are refused.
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
        // The check that no set-up is needed for "kept" and one is for the others shows that
        // refusal and set-up are separate answers.
        const HouseholdChoice choice = chooseHousehold(dir, places);
        EXPECT_EQ(choice.folder, dir) << c.dir;
        EXPECT_EQ(choice.needsSetUp, c.needsSetUp) << c.dir;
    }
    // The default folder is never set up over someone's files either.
    fs::create_directories(defaultFolder() / "MAB24");
    EXPECT_THROW(chooseHousehold(std::nullopt, places), HouseholdError);
}

TEST_F(StoreHouseholdFolder, ReadersFindOnlyExistingHouseholds) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the default household folder is Documents, not XDG's";
#endif
    EXPECT_THROW(findHousehold(std::nullopt, places), HouseholdError);
    EXPECT_THROW(findHousehold(top() / "nowhere", places), HouseholdError);
    // A failed search must not leave the folders it looked for behind.
    EXPECT_FALSE(fs::exists(defaultFolder()));
    EXPECT_FALSE(fs::exists(top() / "nowhere"));
    household(defaultFolder());
    EXPECT_EQ(findHousehold(std::nullopt, places), defaultFolder());
    // Both places now hold a household, and the current folder wins over the default one.
    household(places.current);
    EXPECT_EQ(findHousehold(std::nullopt, places), places.current);
}

TEST_F(StoreHouseholdFolder, SetUpCopiesTheSamplesIntoAPrivateFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX mode bits";
#endif
    const fs::path dir = defaultFolder();
    // Neither the default folder nor its parents exist yet, so the set-up has to create the whole
    // path.
    setUpHousehold(dir, MABU_SAMPLE_DATA);
    EXPECT_EQ(test::readBytes(dir / "komoku.dat"), test::readBytes(fs::path(MABU_SAMPLE_DATA) / "komoku.dat"));
    EXPECT_EQ(test::readBytes(dir / "mabu.cnf"), test::readBytes(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf"));
    struct stat st {};
    ASSERT_EQ(::stat(dir.string().c_str(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A file already there is the user's: kept.
    test::writeBytes(dir / "mabu.cnf", "2\r\n");
    setUpHousehold(dir, MABU_SAMPLE_DATA);
    EXPECT_EQ(test::readBytes(dir / "mabu.cnf"), "2\r\n");

    EXPECT_THROW(setUpHousehold(top() / "fresh", top() / "no-samples"), HouseholdError);
}

// A set-up cut off at any write: the folder never counts as a household
// until the item master is whole in it, and the next choice sets it up again.
TEST_F(StoreHouseholdFolder, AnInterruptedSetUpIsSetUpAgain) {
    const fs::path dir = top() / "fresh";
    // Each round fails one call later than the round before, starting from an absent folder. The
    // loop ends when failAt exceeds the number of calls made, so no failure occurs and the set-up
    // completes.
    for (int failAt = 0;; ++failAt) {
        int n = 0;
        WriteFault fault;
        fault.beforeCall = [&](WriteCall) { return n++ == failAt ? EIO : 0; };
        fs::remove_all(dir);
        try {
            setUpHousehold(dir, MABU_SAMPLE_DATA, fault);
        } catch (const HouseholdError&) {
            // Only the last flush may fail with the item master in place.
            const HouseholdChoice choice = chooseHousehold(dir, HouseholdPlaces{});
            EXPECT_EQ(choice.needsSetUp, !fs::exists(dir / "komoku.dat")) << failAt;
            // The second attempt runs without a fault over whatever the first one left.
            if (choice.needsSetUp) setUpHousehold(dir, MABU_SAMPLE_DATA);
            EXPECT_EQ(test::readBytes(dir / "komoku.dat"),
                      test::readBytes(fs::path(MABU_SAMPLE_DATA) / "komoku.dat"));
            continue;
        }
        EXPECT_FALSE(chooseHousehold(dir, HouseholdPlaces{}).needsSetUp);
        // Guards the loop itself: if the hook were no longer called, the first round would succeed
        // and no interruption would be tried. At least six calls must have been failed in turn.
        EXPECT_GT(failAt, 5) << "the set-up made fewer writes than expected";
        break;
    }
    // Anything else than the configuration still makes a folder foreign.
    fs::remove(dir / "komoku.dat");
    test::writeBytes(dir / "notes.txt", "mine");
    EXPECT_THROW(chooseHousehold(dir, HouseholdPlaces{}), HouseholdError);
}

}  // namespace
}  // namespace mabu
