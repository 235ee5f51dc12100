// mabu-import run as a user runs it, on images the tests build: each
// container lands the same bytes as the folder it was made from, and each
// refusal leaves the household exactly as it was.
#include <gtest/gtest.h>

#include "disks/disk_image.h"
#include "disks/import_fixture.h"
#include "disks/mtools.h"
#include "store/files/household_lock.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;
using test::snapshot;
using test::DisksImport;

// Each case starts from no household and must land the bytes of source(), so a container read
// wrongly shows as a differing snapshot, and an earlier success cannot hide a later failure.
TEST_F(DisksImport, EachContainerImportsTheSameBytesAsItsFolder) {
    const std::string raw = test::readBytes(floppy);
    unsigned cylinders = 0;
    const std::string disk = hardDisk(true, cylinders);
    unsigned scanned = 0;
    const std::string untabled = hardDisk(false, scanned);
    // mformat creates the file (-C) with the layout in format, which goes between the image's name
    // and the closing ::. The bytes are read back so that a case can save them under another name.
    const auto pcFloppy = [&](const char* name, std::vector<std::string> format) {
        const std::string file = (work() / name).string();
        format.insert(format.begin(), {"-C", "-i", file});
        format.push_back("::");
        test::tool("mformat", format);
        test::fillVolume(file, source(), work());
        return test::readBytes(file);
    };
    // The importer has to go by the contents: fdi-named.d88 holds an FDI, and the raw images carry
    // four different extensions. As a worked size, the 2DD case has 80 × 2 × 8 sectors of 512
    // bytes, 655,360 bytes or 640 KB. kind is searched as a substring, so the shorter entries
    // check less.
    const struct {
        const char* name;  // extensions on purpose wrong for some
        std::string bytes;
        const char* kind;
    } cases[] = {
        {"disk.hdm", raw, "raw FAT image, 2HD 1.2 MB"},
        {"pc144.xdf", pcFloppy("144.vol", {"-f", "1440"}), "raw FAT image, 2HD 1.44 MB"},
        {"2dd.tfd", pcFloppy("2dd.vol", {"-t", "80", "-h", "2", "-s", "8"}), "raw FAT image, 2DD 640 KB"},
        {"720.img", pcFloppy("720.vol", {"-f", "720"}), "raw FAT image, 2DD 720 KB"},
        {"disk.fdi", test::anexImage(raw, 0x90, 1024, 8, 2, 77), "Anex86 FDI, 2HD 1.2 MB (77×2×8, 1024-byte sectors)"},
        {"fdi-named.d88", test::anexImage(raw, 0x90, 1024, 8, 2, 77), "Anex86 FDI"},
        {"disk.d88", test::d88Image(raw), "D88 \"KAKEIBO\", 2HD 1.2 MB"},
        {"old.d88", test::d88Image(raw, {}, {}, test::D88Form::OldHeader), "D88 \"KAKEIBO\", 2HD 1.2 MB"},
        {"ends.d88", test::d88Image(raw, {}, {}, test::D88Form::UnusedAtEnd), "D88 \"KAKEIBO\", 2HD 1.2 MB"},
        {"disk.nfd", test::nfdImage(raw), "T98-Next NFD \"KAKEIBO\", 2HD 1.2 MB (77×2×8, 1024-byte sectors)"},
        {"disk.dim", test::dimImage(raw), "DIM, 2HD 1.2 MB (77×2×8, 1024-byte sectors)"},
        {"disk.hdi", test::anexImage(disk, 0, 512, 17, 8, cylinders), "Anex86 HDI, hard disk"},
        {"disk.nhd", test::nhdImage(disk, 512, 17, 8, cylinders), "T98-Next NHD, hard disk"},
        {"no-table.hdi", test::anexImage(untabled, 0, 512, 17, 8, scanned), "Anex86 HDI"},
    };
    for (const auto& c : cases) {
        fs::remove_all(household());
        const test::ProgramRun run = import({image(c.name, c.bytes).string()});
        expectImported(run, c.name);
        EXPECT_NE(run.out.find(c.kind), std::string::npos) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("household: "), std::string::npos) << run.out;
    }
}

// The same disk is opened twice, once with a partition table and once without, where the volumes
// have to be found by a scan. Both ways must give the same offset for the household's volume,
// while where tells how it was found.
TEST_F(DisksImport, HardDiskVolumesComeFromTheTableOrTheScan) {
    unsigned cylinders = 0;
    const std::string tabled = hardDisk(true, cylinders);
    const fs::path hdi = image("disk.hdi", test::anexImage(tabled, 0, 512, 17, 8, cylinders));
    const disks::DiskImage fromTable = disks::openDiskImage(hdi, work());
    ASSERT_EQ(fromTable.volumes.size(), 2u);
    // Offsets count from the start of the image file, whose header takes 4096 bytes. A cylinder is
    // 8 × 17 × 512 = 69,632 bytes and the first volume starts at cylinder 1, so at 73,728; the
    // second follows 40 cylinders later, at 4096 + 41 × 69,632 = 2,859,008.
    EXPECT_EQ(fromTable.volumes[0].offset, 4096u + 8 * 17 * 512);
    EXPECT_EQ(fromTable.volumes[1].offset, 4096u + 41 * 8 * 17 * 512);
    EXPECT_EQ(fromTable.volumes[1].where, "partition 2 \"MS-DOS 5.00\"");
    const std::string untabled = hardDisk(false, cylinders);
    const fs::path bare = image("bare.hdi", test::anexImage(untabled, 0, 512, 17, 8, cylinders));
    const disks::DiskImage scanned = disks::openDiskImage(bare, work());
    ASSERT_EQ(scanned.volumes.size(), 2u);
    EXPECT_EQ(scanned.volumes[1].offset, fromTable.volumes[1].offset);
    // Here the sector counts from the start of the disk, without the image's header: 41 × 136 =
    // 5576.
    EXPECT_EQ(scanned.volumes[1].where, "found at sector " + std::to_string(41 * 8 * 17));
}

TEST_F(DisksImport, OutputShowsTheYearsAndWhatLanded) {
    const test::ProgramRun run = import({image("disk.fdi", test::anexImage(test::readBytes(floppy), 0x90, 1024, 8, 2, 77)).string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  household: \\KAKEIBO\n"), std::string::npos) << run.out;
    // The text is matched to the space, so a changed column width or digit grouping fails here.
    // makeHousehold fills each year alike, hence the same figures twice.
    EXPECT_NE(run.out.find("    year  months  lines  memo days      income    expenses\n"
                           "    1993       2      4          2     500,000       1,600\n"
                           "    1994       2      4          2     500,000       1,600\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("landed in " + household().string() + ":\n  komoku.dat, mabu.cnf  from "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  MAB94  from "), std::string::npos) << run.out;
}

// import() sets TMPDIR to work(), so staging folders left behind would show there. The fixture's
// own files stand there too, so the loop at the end looks for names starting with mabu-import
// (rfind at position 0) instead of expecting an empty folder.
TEST_F(DisksImport, DryRunShowsTheSameAndWritesNothing) {
    const fs::path fdi = image("disk.fdi", test::anexImage(test::readBytes(floppy), 0x90, 1024, 8, 2, 77));
    const test::ProgramRun run = import({"--dry-run", fdi.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("would land in"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("    1994       2      4"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(household()));
    // Nothing of the run is left in the temporary folder either.
    for (const auto& entry : fs::directory_iterator(work()))
        EXPECT_NE(entry.path().filename().string().rfind("mabu-import", 0), 0u) << entry.path();
}

// Each refusal is checked against one snapshot taken at the start, so a case that wrote anything
// fails, and the cases do not build on each other.
TEST_F(DisksImport, RefusalsLeaveTheHouseholdUnchanged) {
    const std::string raw = test::readBytes(floppy);
    const std::string fdi = test::anexImage(raw, 0x90, 1024, 8, 2, 77);
    // A household that already holds 1994 with other lines, and the item master.
    test::makeHousehold(household(), {94}, 999);
    const auto before = snapshot(household());

    // A ledger whose line count is beyond 300, on an otherwise good disk.
    const fs::path damagedSource = work() / "damaged";
    test::makeHousehold(damagedSource, {95});
    std::string ledger = test::readBytes(damagedSource / "MAB95" / "mdat05");
    // The count stands in the first two bytes of the file; 999 is past the 300 lines a month can
    // hold.
    test::put16(ledger, 0, 999);
    test::writeBytes(damagedSource / "MAB95" / "mdat05", ledger);
    const std::string damaged = test::pc98Floppy(work() / "d");
    test::fillVolume(damaged, damagedSource, work() / "d");

    // The second case has the size of a 2HD floppy, 77 × 2 × 8 × 1024 = 1,261,568 bytes, so size
    // alone must not make a file a disk image. The last is a good image whose 1994 has other lines
    // than the household's, and the message names the files that differ.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"truncated", fdi.substr(0, fdi.size() / 2), "x.img: truncated Anex86 FDI image"},
        {"not FAT", std::string(1232 * 1024, 'x'), "x.img: not a disk image this program knows"},
        {"damaged ledger", test::readBytes(damaged), "\\MAB95\\mdat05: "},
        {"other 1994", fdi, "MAB94 is already in the household with other data; differing: mdat04, mdat05"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = import({image("x.img", c.bytes).string()});
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("nothing imported"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_EQ(snapshot(household()), before) << c.what;
    }
    {
        // The lock is held by the test process until the block ends, as a running program would
        // hold it. This image would be refused for its 1994 anyway, so the message on err is what
        // shows that the lock stopped the run.
        const HouseholdLock programRunning(household());
        const test::ProgramRun run = import({image("x.img", fdi).string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(kHouseholdInUseMessage), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(household()), before);
    }
}

// 1993 on the floppy has no conflict, yet must not land either: one year name that cannot be used
// refuses the whole disk.
TEST_F(DisksImport, AYearNameTakenByADanglingLinkIsRefusedBeforeAnythingLands) {
    test::makeHousehold(household(), {});
    fs::create_directory_symlink(work() / "gone", household() / "MAB94");
    const auto before = snapshot(household());
    const test::ProgramRun run = import({floppy});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("MAB94 is there already and is no year folder"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("landed in"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(household()), before);
    EXPECT_TRUE(fs::is_symlink(household() / "MAB94"));
}

// The disks come in separate runs here. The second repeats 1993 with the same bytes, which is
// skipped and not refused, and the third brings another item master, which needs the user's
// consent.
TEST_F(DisksImport, DisksOneAfterTheOther) {
    const fs::path first = work() / "first", second = work() / "second";
    test::makeHousehold(first, {93});
    test::makeHousehold(second, {93, 94});  // 1993 again, the same bytes
    const std::string a = test::pc98Floppy(work() / "a"), b = test::pc98Floppy(work() / "b");
    test::fillVolume(a, first, work() / "a");
    test::fillVolume(b, second, work() / "b");
    EXPECT_EQ(import({a}).status, 0);
    // What an import cut off half way left behind goes with the next one.
    fs::create_directories(household() / ".mabu-import-Xy12Ab" / "1" / "MAB93");
    // A user's own file of that look is not the import's to remove.
    test::writeBytes(household() / ".mabu-import-notes", "mine");
    const test::ProgramRun run = import({b});
    EXPECT_EQ(test::readBytes(household() / ".mabu-import-notes"), "mine");
    // The user's file has to go before the snapshots are compared, or it would count as a
    // difference from second, which has none like it.
    fs::remove(household() / ".mabu-import-notes");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("MAB93: skipped, the household holds the same bytes"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(household()), snapshot(second));

    // A later disk with another item master is refused unless asked for.
    const fs::path third = work() / "third";
    test::makeHousehold(third, {95});
    test::writeBytes(third / "komoku.dat", test::readBytes(third / "komoku.dat") + "0,0,\"\"\r\n");
    const std::string c = test::pc98Floppy(work() / "c");
    test::fillVolume(c, third, work() / "c");
    const auto before = snapshot(household());
    const test::ProgramRun refused = import({c});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("item master (KOMOKU.DAT) differs"), std::string::npos) << refused.out;
    EXPECT_EQ(snapshot(household()), before);
    EXPECT_EQ(import({"--items-from-disk", c}).status, 0);
    EXPECT_EQ(test::readBytes(household() / "komoku.dat"), test::readBytes(third / "komoku.dat"));
    EXPECT_TRUE(fs::is_directory(household() / "MAB95"));
}

TEST_F(DisksImport, ABadSectorIsNamedWithTheFileItFallsIn) {
    // The sector holding the start of MAB93\MDAT05.
    const disks::MtoolsVolume volume(floppy, 0, disks::writeMtoolsConfig(work()));
    const auto clusters = volume.clusters("/KAKEIBO/MAB93/MDAT05");
    ASSERT_FALSE(clusters.empty());
    const auto boot = disks::readBootSector(test::readBytes(floppy).substr(0, 1024));
    ASSERT_TRUE(boot);
    // Data clusters are numbered from 2, so cluster 2 lies at the first data sector. With the
    // layout of the boot sector test below, data from sector 11 and one sector to a cluster,
    // cluster 5 is sector 14.
    const int sector = static_cast<int>(boot->firstDataSector() + (clusters[0] - 2) * boot->sectorsPerCluster);
    // The floppy has 8 sectors to a track and 2 heads, 16 to a cylinder. Cylinders and heads count
    // from 0 but R from 1, so sector 14 is C0/H1/R7.
    const std::string chs = "C" + std::to_string(sector / 16) + "/H" + std::to_string(sector / 8 % 2) + "/R" +
                            std::to_string(sector % 8 + 1);
    // The second argument of d88Image lists sectors to mark as read badly; the third, used further
    // down, lists sectors to leave out of the image.
    const fs::path d88 = image("bad.d88", test::d88Image(test::readBytes(floppy), {sector}));

    const test::ProgramRun refused = import({d88.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("damaged: sector " + chs + " was read with status 0xb0: in \\KAKEIBO\\MAB93\\MDAT05"),
              std::string::npos)
        << refused.out;
    EXPECT_FALSE(fs::exists(household()));

    // The damage costs the whole year, not just the one file: MAB93 stays out while 1994 lands
    // with its own bytes.
    const test::ProgramRun skipped = import({"--skip-damaged", d88.string()});
    EXPECT_EQ(skipped.status, 0) << skipped.out;
    EXPECT_NE(skipped.out.find("MAB93: left out, damaged"), std::string::npos) << skipped.out;
    EXPECT_FALSE(fs::exists(household() / "MAB93"));
    EXPECT_EQ(test::readBytes(household() / "MAB94" / "mdat05"), test::readBytes(source() / "MAB94" / "mdat05"));

    // A sector missing from its track is reported the same way.
    fs::remove_all(household());
    const test::ProgramRun missing = import({image("gap.d88", test::d88Image(test::readBytes(floppy), {}, {sector})).string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("damaged: sector " + chs + " is missing from the image: in \\KAKEIBO\\MAB93\\MDAT05"),
              std::string::npos)
        << missing.out;
}

// The numbers in the list are the ones --select takes, so the second run uses 1 for \KAKEIBO. The
// first run must end without choosing by itself and without creating the household.
TEST_F(DisksImport, AFolderWithTwoHouseholdsNeedsSelect) {
    const fs::path disk = work() / "copied";
    test::copyUpperCased(source(), disk / "KAKEIBO");
    test::makeHousehold(disk / "old" / "kakeibo", {91});
    const test::ProgramRun list = import({disk.string()});
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.out.find("    1  \\KAKEIBO  (years 1993, 1994)\n    2  \\old\\kakeibo  (years 1991)\n"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("choose one with --select N"), std::string::npos) << list.out;
    EXPECT_FALSE(fs::exists(household()));
    expectImported(import({"--select", "1", disk.string()}), "--select 1");
}

TEST_F(DisksImport, AVolumeWithoutAHouseholdSaysWhatItHolds) {
    const std::string empty = test::hardDiskVolume(work(), "empty.vol", 1440);
    test::tool("mmd", {"-i", empty, "::/GAMES"});
    const test::ProgramRun run = import({empty});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("no household on volume 1 (no KOMOKU.DAT or year folder in any folder); at its top: GAMES\\"),
              std::string::npos)
        << run.out;
}

// A folder source whose household sits in a folder named in Japanese (a
// floppy's 家計簿 as the system shows it): every file is found and lands.
TEST(DisksImportFromFolder, AHouseholdInAJapaneseNamedFolderLands) {
    // This test does without the DisksImport fixture, whose SetUp skips on Windows for want of
    // mtools. A folder source needs no image, so the test can run there as well, with its own
    // folder as TMPDIR.
    test::TempFolder folder;
    const fs::path disk = folder.path() / "floppy";
    test::makeHousehold(disk / fs::path(u8"家計簿"), {93});
    test::ProgramCall call;
    call.binary = MABU_IMPORT_BIN;
    call.args = {"--household", (folder.path() / "household").string(), disk.string()};
    call.env["TMPDIR"] = folder.path().string();
    const test::ProgramRun run = test::runProgram(call);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("household: \\家計簿"), std::string::npos) << run.out;
    auto landed = snapshot(folder.path() / "household");
    landed.erase("mabu.lck");  // Windows' household lock
    EXPECT_EQ(landed, snapshot(disk / fs::path(u8"家計簿"))) << run.out;
}

// Windows reads folders only: an image there is refused in plain words,
// the household untouched.
TEST(DisksImportOnWindows, AnImageIsToldToBeReadOnLinux) {
#ifndef _WIN32
    GTEST_SKIP() << "Linux reads disk images (the other tests here)";
#endif
    test::TempFolder folder;
    test::writeBytes(folder.path() / "disk.hdm", std::string(1232 * 1024, '\0'));
    test::ProgramCall call;
    call.binary = MABU_IMPORT_BIN;
    call.args = {"--household", (folder.path() / "household").string(), (folder.path() / "disk.hdm").string()};
    call.env["TMPDIR"] = folder.path().string();
    const test::ProgramRun run = test::runProgram(call);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("disk.hdm: disk images and drives are read by mabu-import on Linux only; on Windows "
                           "name the household's folder, such as A:\\KAKEIBO"),
              std::string::npos)
        << run.out;
    // Nothing landed: at most the household's lock is there.
    std::error_code ec;
    // With ec the iterator is simply empty when the folder was never created, so both no folder
    // and a folder with just the lock pass.
    for (const auto& entry : fs::directory_iterator(folder.path() / "household", ec))
        EXPECT_EQ(entry.path().filename(), "mabu.lck");
}

TEST(DisksBootSector, PcAndPc98BootSectorsAreTakenDataIsNot) {
    // The fields are set at their places in a FAT boot sector: 0x0B bytes per sector, 0x0D sectors
    // per cluster, 0x0E reserved sectors, 0x10 number of FATs, 0x11 root entries, 0x13 total
    // sectors, 0x15 media byte, 0x16 sectors per FAT.
    std::string pc98(1024, '\0');
    pc98[0] = static_cast<char>(0xEB);
    test::put16(pc98, 0x0B, 1024);
    pc98[0x0D] = 1;
    test::put16(pc98, 0x0E, 1);
    pc98[0x10] = 2;
    test::put16(pc98, 0x11, 192);
    test::put16(pc98, 0x13, 1232);
    pc98[0x15] = static_cast<char>(0xFE);
    test::put16(pc98, 0x16, 2);
    const auto boot = disks::readBootSector(pc98, true);
    ASSERT_TRUE(boot);
    // One reserved sector, two FATs of 2 sectors, and a root directory of 192 entries × 32 bytes =
    // 6144 bytes, or 6 sectors of 1024: data starts at sector 11.
    EXPECT_EQ(boot->firstDataSector(), 1u + 2 * 2 + 6);
    EXPECT_EQ(boot->bytes(), 1232u * 1024);
    // The second argument asks for a jump instruction at byte 0 as well. Without it a sector
    // passes on its fields alone.
    std::string noJump = pc98;
    noJump[0] = 0;
    EXPECT_TRUE(disks::readBootSector(noJump));
    EXPECT_FALSE(disks::readBootSector(noJump, true));
    for (const auto& [at, value] : std::vector<std::pair<int, int>>{{0x0B, 1000}, {0x0D, 3}, {0x10, 0}, {0x15, 0x12}}) {
        std::string bad = pc98;
        test::put16(bad, static_cast<std::size_t>(at), static_cast<unsigned>(value));
        // put16 writes two bytes, but these three fields have one. For 0x0D it also clears the low
        // byte of the reserved count at 0x0E, so that byte is put back; otherwise the sector could
        // be refused for the neighbour instead of the field under test.
        if (at == 0x0D || at == 0x10 || at == 0x15) bad[static_cast<std::size_t>(at) + 1] = pc98[static_cast<std::size_t>(at) + 1];
        EXPECT_FALSE(disks::readBootSector(bad)) << at;
    }
}

}  // namespace
}  // namespace mabu
