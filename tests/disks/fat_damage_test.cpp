// A FAT damaged by hand on the PC-98 floppy: mtools would copy such files
// without a word and with the wrong bytes; the import refuses them, naming
// the file and the damage, and lands the other years with --skip-damaged.
#include <gtest/gtest.h>

#include "disks/import_fixture.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;
using test::DisksImport;

TEST_F(DisksImport, ADamagedClusterChainLandsNothing) {
    const std::string memo4 = "/KAKEIBO/MAB93/MEMO04", memo5 = "/KAKEIBO/MAB93/MEMO05";
    const auto four = test::clustersOf(floppy, memo4), five = test::clustersOf(floppy, memo5);
    const auto ledger = test::clustersOf(floppy, "/KAKEIBO/MAB93/MDAT05");
    // 31 memo days of 70 bytes: three clusters of 1024.
    ASSERT_EQ(four.size(), 3u);
    ASSERT_EQ(five.size(), 3u);
    ASSERT_EQ(ledger.size(), 1u);
    const std::string sound = test::readBytes(floppy);
    const test::Fat12 fat(sound);
    const struct {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> entries;  // cluster, new value
        std::string message;
    } cases[] = {
        // Its third cluster would be read from its first: day 30 holds day 1's text.
        {"memo loop", {{five[1], five[0]}}, "\\MAB93\\memo05: damaged on the disk: its cluster chain loops back to cluster " +
                                                std::to_string(five[0])},
        // Its third cluster would be MEMO05's.
        {"cross-link", {{four[1], five[2]}}, "\\MAB93\\memo04: damaged on the disk: its cluster chain runs into "
                                             "\\KAKEIBO\\MAB93\\MEMO05 at cluster " + std::to_string(five[2])},
        // One cluster pointing at itself reads well; the chain still never ends.
        {"ledger loop", {{ledger[0], ledger[0]}}, "\\MAB93\\mdat05: damaged on the disk: its cluster chain loops"},
        {"free cluster", {{five[1], 0}}, "\\MAB93\\memo05: damaged on the disk: cluster " + std::to_string(five[1]) +
                                             " of it is marked free"},
    };
    for (const auto& c : cases) {
        std::string bytes = sound;
        for (const auto& [cluster, value] : c.entries) fat.set(bytes, cluster, value);
        const fs::path damaged = image("damaged.hdm", bytes);
        fs::remove_all(household());
        const test::ProgramRun run = import({damaged.string()});
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("refused: MAB93 holds damaged files"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_FALSE(fs::exists(household())) << c.what;

        const test::ProgramRun rest = import({"--skip-damaged", damaged.string()});
        EXPECT_EQ(rest.status, 0) << c.what << "\n" << rest.out;
        EXPECT_FALSE(fs::exists(household() / "MAB93")) << c.what;
        EXPECT_EQ(test::snapshot(household() / "MAB94"), test::snapshot(source() / "MAB94")) << c.what;
    }
}

}  // namespace
}  // namespace mabu
