// The start refuses, before the first key and before anything is written,
// a household whose year folder is a link or that cannot be written.
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "base/fatal_error.h"
#include "platform/headless/headless_backend.h"
#include "store/backup_test_support.h"
#include "support/test_machine.h"
#include "support/native_name.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// The fatal message of one start on the folder, empty when it ran.
std::string startRefusal(const fs::path& folder, WriteFault fault = {}) {
    test::TestMachine tm("clock 1993-05-17 08:00:00\nkey return\n");
    ProgramState state(tm.machine, folder, std::move(fault));
    tm.backend.runPrelude();
    ::testing::internal::CaptureStderr();
    std::string refusal;
    try {
        runHousehold(state);
    } catch (const headless::ScriptExhausted&) {
    } catch (const FatalError& e) {
        refusal = e.message();
    }
    ::testing::internal::GetCapturedStderr();
    return refusal;
}

TEST(AppStartChecks, AYearFolderThatIsALinkEndsTheStartAndNothingIsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    test::TempFolder household, outside;
    test::makeBackupHousehold(household.path());
    fs::rename(household.path() / "MAB93", outside.path() / "MAB93");
    fs::create_directory_symlink(outside.path() / "MAB93", household.path() / "MAB93");
    test::writeBytes(outside.path() / "MAB93" / ".mdat05.new", "a leftover the start would clear");
    const auto before = test::filesUnder(outside.path());
    EXPECT_NE(startRefusal(household.path()).find("MAB93 はシンボリックリンクです"), std::string::npos);
    EXPECT_EQ(test::filesUnder(outside.path()), before);
    EXPECT_FALSE(fs::exists(household.path() / "backups")) << "refused before the day's snapshot";
}

TEST(AppStartChecks, AMonthThatCannotBeWrittenEndsTheStartByName) {
    test::TempFolder household;
    test::makeBackupHousehold(household.path());
    // As root may write anything, the question is answered through the seam:
    // the fifth is the month's ledger.
    int asked = 0;
    WriteFault readOnly;
    readOnly.beforeCall = [&](WriteCall call) { return call == WriteCall::Permission && asked++ == 4 ? EACCES : 0; };
    EXPECT_EQ(startRefusal(household.path(), readOnly), "パスまたはファイルにアクセスできません(ERR=75): " + test::nativeName("MAB93/mdat05"));
    EXPECT_FALSE(fs::exists(household.path() / "backups"));
    EXPECT_EQ(startRefusal(household.path()), "") << "a household that can be written starts";
}

}  // namespace
}  // namespace mabu
