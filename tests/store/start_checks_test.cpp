// The start's checks: a year folder that is a link, and a household that
// cannot be written, are refused before anything is written, by name.
#include "store/household/start_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/fatal_error.h"
#include "backup_test_support.h"
#include "support/native_name.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Turns the outcome into text that can be compared: the FatalError's message, or an empty string
// when the checks pass. Other exceptions go through and fail the test.
std::string refusal(const fs::path& root, int year, int month, const WriteFault& fault = {}) {
    try {
        checkHouseholdAtStart(root, year, month, fault);
    } catch (const FatalError& e) {
        return e.message();
    }
    return "";
}

TEST(StoreStartChecks, AYearFolderThatIsALinkIsRefusedByName) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    test::TempFolder household, outside;
    test::makeBackupHousehold(household.path());
    // The year moves out whole and is linked back, so its files are all reachable and the link
    // itself is the only ground for refusal.
    fs::rename(household.path() / "MAB94", outside.path() / "MAB94");
    fs::create_directory_symlink(outside.path() / "MAB94", household.path() / "MAB94");
    // Year 93 is being worked on while the link is year 94: the check covers year folders other
    // than the current one.
    EXPECT_EQ(refusal(household.path(), 93, 5),
              "パスまたはファイルにアクセスできません(ERR=75): MAB94 はシンボリックリンクです（リンク先には書き込みません）")
        << "whichever year is worked on";
    EXPECT_EQ(refusal(household.path(), 93, 5).find("mdat"), std::string::npos);
}

TEST(StoreStartChecks, WhatCannotBeWrittenIsNamed) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root);
    EXPECT_EQ(refusal(root, 93, 5), "") << "a household that can be written";
    // The checks in their order; the one refused is named (the household
    // folder by its path).
    const std::vector<std::string> named = {root.string(), "MAB93",        "MAB93/yosdt",
                                            "MAB93/ruidt", "MAB93/mdat05", "MAB93/memo05"};
    // Each round refuses one permission check and lets those before it pass. With refused = 4,
    // four checks return 0 and the fifth gives EROFS, so mdat05 must be named. A new or moved
    // check shifts these positions and needs the same change in the list.
    for (std::size_t refused = 0; refused < named.size(); ++refused) {
        std::size_t asked = 0;
        WriteFault fault;
        fault.beforeCall = [&](WriteCall call) {
            // The && keeps asked from advancing on calls of other kinds, so it numbers permission
            // checks only.
            return call == WriteCall::Permission && asked++ == refused ? EROFS : 0;
        };
        EXPECT_EQ(refusal(root, 93, 5, fault), "ファイル･ディスクが書き込み禁止です(ERR=70): " + test::nativeName(named[refused]));
    }
    EXPECT_EQ(refusal(root, 95, 1), "") << "a year not made yet: only the household folder counts";
}

TEST(StoreStartChecks, AReadOnlyFileIsFoundWithoutTheSeam) {
#ifndef _WIN32
    // Root passes permission checks whatever the mode bits say, so nothing would be refused.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
#endif
    test::TempFolder folder;
    test::makeBackupHousehold(folder.path());
    // Replaces all permissions with owner read. The real refusal is reported as ERR=75, unlike the
    // ERR=70 that EROFS gives above.
    fs::permissions(folder.path() / "MAB93" / "mdat05", fs::perms::owner_read);
    EXPECT_EQ(refusal(folder.path(), 93, 5), "パスまたはファイルにアクセスできません(ERR=75): " + test::nativeName("MAB93/mdat05"));
}

}  // namespace
}  // namespace mabu
