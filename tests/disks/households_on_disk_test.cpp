// Households as families left them on their disks: an empty partition
// beside them, later disks without the configuration, a Japanese folder
// name, the household's own backups, and what is refused in plain words.
#include <gtest/gtest.h>

#include <unistd.h>

#include "disks/import_fixture.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;
using test::DisksImport;
using test::snapshot;

// The first volume is made but never filled, so the importer has to report it and go on to the
// second. The empty one still counts in the numbering: the household is told as volume 2, not 1.
TEST_F(DisksImport, AnEmptyPartitionIsToldAndTheNextIsRead) {
    // Each volume is 40 × 136 = 5440 sectors, that is 40 cylinders of 8 heads with 17 sectors
    // each, the geometry given to anexImage below.
    const std::string empty = test::hardDiskVolume(work(), "p1.vol", 40 * 136);
    const std::string second = test::hardDiskVolume(work(), "p2.vol", 40 * 136);
    test::fillVolume(second, source(), work());
    unsigned cylinders = 0;
    const std::string disk = test::pc98HardDisk({test::readBytes(empty), test::readBytes(second)}, true, cylinders);
    const test::ProgramRun run = import({image("disk.hdi", test::anexImage(disk, 0, 512, 17, 8, cylinders)).string()});
    expectImported(run, "empty partition 1");
    EXPECT_NE(run.out.find("  no household on volume 1 (empty)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  household: volume 2 \\KAKEIBO\n"), std::string::npos) << run.out;
}

// Three floppies together must give the same household as all: a brings 1993 with everything a
// household needs, b the item master and 1994, c nothing but 1995. As c has no item master, it can
// only follow one brought by another disk or already in the household.
TEST_F(DisksImport, LaterDisksNeedNoConfiguration) {
    const fs::path first = work() / "first";
    test::makeHousehold(first, {93});
    const std::string a = test::pc98Floppy(work() / "a");
    test::fillVolume(a, first, work() / "a");
    // The item master and 1994, without MABU.CNF; 1995 alone at the top.
    const fs::path noConfig = work() / "no-config", yearsOnly = work() / "years-only", all = work() / "all";
    test::makeHousehold(all, {93, 94, 95});
    fs::create_directories(noConfig);
    fs::copy(all / "komoku.dat", noConfig / "komoku.dat");
    fs::copy(all / "MAB94", noConfig / "MAB94");
    fs::create_directories(yearsOnly / "MAB95");
    fs::copy(all / "MAB95", yearsOnly / "MAB95");
    const std::string b = test::pc98Floppy(work() / "b"), c = test::pc98Floppy(work() / "c");
    test::fillVolume(b, noConfig, work() / "b");
    test::copyUpperCased(yearsOnly, work() / "c" / "top");
    // fillVolume puts a household under \KAKEIBO; copying to ::/ puts MAB95 into the root itself,
    // which the importer shows as a lone backslash.
    test::tool("mcopy", {"-i", c, "-s", "-m", (work() / "c" / "top" / "MAB95").string(), "::/"});

    // Years alone cannot start a household.
    const test::ProgramRun alone = import({c});
    EXPECT_EQ(alone.status, 1);
    EXPECT_NE(alone.out.find("holds years without an item master (KOMOKU.DAT), and the household has none yet"),
              std::string::npos)
        << alone.out;
    // The refused run must not leave even an empty household folder, or the three-disk run would
    // not start from nothing.
    EXPECT_FALSE(fs::exists(household()));

    const test::ProgramRun run = import({a, b, c});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("  household: \\\n"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(household()), snapshot(all)) << run.out;
}

TEST_F(DisksImport, AShiftJisFolderNameIsRead) {
    // Only this copy is renamed, so the fixture's floppy keeps its KAKEIBO folder. The names
    // passed to renameInRoot are the 11 bytes of a FAT directory entry: three characters of two
    // bytes each and five spaces make the Japanese one.
    std::string bytes = test::readBytes(floppy);
    const test::Fat12 fat(bytes);
    fat.renameInRoot(bytes, "KAKEIBO    ", "\x89\xC6\x8C\x76\x95\xEB     ");  // 家計簿
    const test::ProgramRun run = import({image("kanji.hdm", bytes).string()});
    expectImported(run, "家計簿");
    EXPECT_NE(run.out.find("  household: \\家計簿\n"), std::string::npos) << run.out;

    // Bytes no code page reads: one line for the folder, none from mtools.
    fs::remove_all(household());
    // bytes still carries the first rename, so the name to replace is now the Japanese one.
    fat.renameInRoot(bytes, "\x89\xC6\x8C\x76\x95\xEB     ", "\x85\x40\xA0\xA0\xFD\xFE     ");
    const test::ProgramRun refused = import({image("unreadable.hdm", bytes).string()});
    EXPECT_EQ(refused.status, 1) << refused.out;
    std::size_t lines = 0;
    // Each search starts one byte after the last hit, so lines counts every occurrence, and a
    // folder reported twice would show as 2.
    for (std::size_t at = refused.out.find("name cannot be read"); at != std::string::npos;
         at = refused.out.find("name cannot be read", at + 1))
        ++lines;
    // mtools lists such a name in more than one way from run to run; either
    // way one line names the folder.
    EXPECT_EQ(lines, 1u) << refused.out;
    EXPECT_EQ(refused.out.find("mdir"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("mcopy"), std::string::npos) << refused.out;
    EXPECT_FALSE(fs::exists(household()));
}

// The backups hold complete copies of source(), each of which would pass for a household by its
// files. expectImported demands the bytes of source(), which has no backups folder, so they must
// be neither offered as choices nor landed.
TEST_F(DisksImport, AHouseholdsBackupsAreNoHouseholds) {
    const fs::path withBackups = work() / "with-backups";
    test::makeHousehold(withBackups, {93, 94});
    for (const char* day : {"1993-05-17", "1994-01-04"}) {
        fs::create_directories(withBackups / "backups" / day);
        fs::copy(source(), withBackups / "backups" / day, fs::copy_options::recursive);
    }
    const std::string volume = test::pc98Floppy(work() / "v");
    test::fillVolume(volume, withBackups, work() / "v");  // as \KAKEIBO\BACKUPS\1993-05-17 ...
    const test::ProgramRun run = import({volume});
    expectImported(run, "backups");
    EXPECT_EQ(run.out.find("BACKUPS"), std::string::npos) << run.out;
}

// In DisksOneAfterTheOther --items-from-disk lets a disk replace the household's item master. It
// does not choose between two disks of one run, so the run fails and the first disk does not land
// either.
TEST_F(DisksImport, TwoDisksWithOtherItemMastersAreRefusedEvenWithItemsFromDisk) {
    const fs::path first = work() / "first", second = work() / "second";
    test::makeHousehold(first, {93});
    test::makeHousehold(second, {94});
    test::writeBytes(second / "komoku.dat", test::readBytes(second / "komoku.dat") + "0,0,\"\"\r\n");
    const std::string a = test::pc98Floppy(work() / "a"), b = test::pc98Floppy(work() / "b");
    test::fillVolume(a, first, work() / "a");
    test::fillVolume(b, second, work() / "b");
    const test::ProgramRun run = import({"--items-from-disk", a, b});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(b + ": refused: its item master (KOMOKU.DAT) differs from the one " + a + " brings"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(household()));
}

TEST_F(DisksImport, RefusalsSayWhatHappenedInPlainWords) {
    const fs::path disk = work() / "copied";
    test::copyUpperCased(source(), disk / "KAKEIBO");
    test::makeHousehold(disk / "old" / "kakeibo", {91});
    // The folder holds \KAKEIBO and \old\kakeibo, so 3 is the first number past the end.
    const test::ProgramRun select = import({"--select", "3", disk.string()});
    EXPECT_EQ(select.status, 1);
    EXPECT_NE(select.out.find("refused: --select 3 is out of range: this source holds 2 households (choose 1 to 2)"),
              std::string::npos)
        << select.out;

    // A ledger whose line count is beyond 300: the old runtime's ERR=9.
    std::string ledger = test::readBytes(source() / "MAB94" / "mdat05");
    test::put16(ledger, 0, 999);
    // The upper-case name is the one copyUpperCased made, so this replaces the good ledger; in
    // lower case a second file would stand beside it on Linux.
    test::writeBytes(disk / "KAKEIBO" / "MAB94" / "MDAT05", ledger);
    const test::ProgramRun damaged = import({"--select", "1", disk.string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("\\MAB94\\mdat05: it holds values the account book never writes: it is damaged"),
              std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("copy the disk again from the original if you can"), std::string::npos) << damaged.out;
    EXPECT_EQ(damaged.out.find("ERR="), std::string::npos) << damaged.out;
}

// The link's target is not there, and a check that follows links, as fs::exists does, would call
// the name free. The importer must see the link itself and refuse before 1993 lands, which has no
// conflict of its own.
TEST_F(DisksImport, AYearNameTakenByADanglingLinkIsRefusedBeforeAnythingLands) {
    test::makeHousehold(household(), {});
    fs::create_symlink(work() / "gone", household() / "MAB94");
    const auto before = snapshot(household());
    const test::ProgramRun run = import({floppy});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("MAB94 is there already and is no year folder"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("landed in"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("ERR="), std::string::npos) << run.out << run.err;
    EXPECT_EQ(snapshot(household()), before);
}

}  // namespace
}  // namespace mabu
