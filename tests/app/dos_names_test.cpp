// A household as DOS left it, every name in upper case, runs exactly as the
// same household in the program's own names: the same keys give the same
// bytes, the files keep the names they were found under, new files get the
// program's names, and the export reads the same lines.
#include <gtest/gtest.h>

#include <map>

#include "support/dos_household.h"
#include "support/run_program.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;
using test::snapshot;

std::map<std::string, std::string> folded(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : files) out[test::upperCase(name)] = bytes;
    return out;
}

// Book a line, write a memo, correct a note, set a budget, and move to
// 1994, making its year, then book a line there.
const char* const kScript =
    "key return\nkey return\nkey down 2\nkey return\ntype 1500\nkey return\ntype 米\nkey return\n"
    "key esc\nkey left\nkey return\n"
    "key return\nkey right\nkey return\nkey return\ntype 買い物\nkey return\nkey esc\nkey right 2\nkey return\n"
    "key return\nkey right 2\nkey return\nkey right 2\nkey return\ntype x\nkey return\nkey esc\nkey right\n"
    "key return\n"
    "key right 2\nkey return\nkey right\nkey return\nkey return\ntype 100\nkey return\nkey esc\nkey left\n"
    "key return\nkey left 2\n"
    "key right 3\nkey return\nkey home\nkey home\ntype 94\nkey return\nkey return\nkey return\nkey return\ntype Y\n"
    "key return\nkey return\nkey left 3\n"
    "key return\nkey return\nkey return\ntype 700\nkey return\ntype y\nkey return\nkey esc\nkey left\nkey return\n";

test::ProgramRun runScript(const fs::path& root) {
    test::writeBytes(root.parent_path() / (root.filename().string() + ".script"), kScript);
    test::ProgramCall call;
    call.binary = MABU_SCRIPT_BIN;
    call.args = {(root.parent_path() / (root.filename().string() + ".script")).string()};
    call.folder = root;
    return test::runProgram(call);
}

TEST(AppDosNames, AnUpperCaseHouseholdRunsAsALowerCaseOne) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::TempFolder folder;
    const fs::path lower = folder.path() / "lower", dos = folder.path() / "dos";
    fs::create_directory(lower);
    fs::create_directory(dos);
    test::makeHousehold(lower, {93});
    test::copyUpperCased(lower, dos);
    const auto dosBefore = snapshot(dos);
    ASSERT_TRUE(dosBefore.count("MAB93/MDAT05"));
    const auto lowerBefore = snapshot(lower);

    const test::ProgramRun lowerRun = runScript(lower), dosRun = runScript(dos);
    ASSERT_EQ(lowerRun.status, 0) << lowerRun.out << lowerRun.err;
    EXPECT_EQ(dosRun.out, lowerRun.out);
    EXPECT_EQ(dosRun.status, 0) << dosRun.err;

    const auto lowerAfter = snapshot(lower), dosAfter = snapshot(dos);
    // The keys did write: ledger, memo, budget and a new year.
    for (const char* name : {"MAB93/mdat05", "MAB93/memo05", "MAB93/yosdt"})
        EXPECT_NE(lowerAfter.at(name), lowerBefore.at(name)) << name;
    ASSERT_TRUE(lowerAfter.count("MAB94/mdat05"));
    EXPECT_EQ(folded(dosAfter), folded(lowerAfter));
    // Old files kept their upper-case names; the new year has the program's.
    for (const auto& [name, bytes] : dosBefore) EXPECT_TRUE(dosAfter.count(name)) << name;
    for (const auto& [name, bytes] : dosAfter)
        if (!dosBefore.count(name)) {
            EXPECT_EQ(name.rfind("MAB94/", 0), 0u) << name;
        }
    EXPECT_TRUE(dosAfter.count("MAB94/mdat05"));
    EXPECT_EQ(dosAfter.size(), lowerAfter.size());

    const auto exportOf = [](const fs::path& root) {
        test::ProgramCall call;
        call.binary = MABU_EXPORT_BIN;
        call.args = {"--household", root.string()};
        return test::runProgram(call);
    };
    const test::ProgramRun lowerExport = exportOf(lower), dosExport = exportOf(dos);
    EXPECT_EQ(lowerExport.status, 0) << lowerExport.err;
    EXPECT_EQ(dosExport.status, 0) << dosExport.err;
    EXPECT_NE(lowerExport.out.find("1994"), std::string::npos) << lowerExport.out;
    EXPECT_EQ(dosExport.out, lowerExport.out);
}

TEST(AppDosNames, TwoFilesDifferingInCaseEndTheProgramNamingBoth) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::TempFolder folder;
    const fs::path root = folder.path() / "h";
    fs::create_directory(root);
    test::makeHousehold(root, {93});
    fs::copy_file(root / "MAB93" / "mdat05", root / "MAB93" / "MDAT05");
    const auto before = snapshot(root);
    const test::ProgramRun run = runScript(root);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("fatal ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("MAB93/mdat05"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MAB93/MDAT05"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(root), before);
}

}  // namespace
}  // namespace mabu
