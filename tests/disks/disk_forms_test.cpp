// The floppy containers beyond one plain disk: a D88 file of several disks,
// the damage an NFD or DIM records, and the forms not read yet, named.
#include <gtest/gtest.h>

#include "disks/import_fixture.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;
using test::DisksImport;

TEST_F(DisksImport, EveryDiskOfAD88FileIsRead) {
    // Disk 1 the household with 1993, disk 2 the 1994 folder alone.
    const fs::path first = work() / "first", later = work() / "later";
    test::makeHousehold(first, {93});
    fs::create_directories(later);
    // fillVolume puts this folder's contents under \KAKEIBO, so the second disk carries
    // \KAKEIBO\MAB94 and no other year.
    fs::copy(source() / "MAB94", later / "MAB94");
    // pc98Floppy gives its volume a fixed file name, so each floppy needs a work folder of its
    // own.
    const std::string a = test::pc98Floppy(work() / "a"), b = test::pc98Floppy(work() / "b");
    test::fillVolume(a, first, work() / "a");
    test::fillVolume(b, later, work() / "b");
    // The two images can simply be joined: each D88 header holds its own disk's size, and its
    // track offsets count from that header. The volumes are read here, after fillVolume has
    // changed them in place.
    const fs::path both = image("both.d88", test::d88Image(test::readBytes(a)) + test::d88Image(test::readBytes(b)));

    const test::ProgramRun run = import({both.string()});
    expectImported(run, "two disks");
    EXPECT_NE(run.out.find(both.string() + ": D88 holding 2 disks\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  volume 2: disk 2, D88 \"KAKEIBO\", 2HD 1.2 MB"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  MAB93  from " + both.string() + " disk 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  MAB94  from " + both.string() + " disk 2\n"), std::string::npos) << run.out;
}

TEST_F(DisksImport, SectorsAnNfdOrDimMarksBadAreNamedWithTheirFile) {
    const auto clusters = test::clustersOf(floppy, "/KAKEIBO/MAB93/MDAT05");
    ASSERT_FALSE(clusters.empty());
    // 1024-byte clusters of one sector; the data start at sector 11.
    const int sector = static_cast<int>(11 + clusters[0] - 2);
    // Sector 11 follows from one boot sector, two FATs of two sectors and six root sectors;
    // cluster 2 is the first in the data, hence the - 2. An NFD can mark that single sector, while
    // a DIM flags whole tracks of eight, so sector / 8 drops the track around it.
    const std::string raw = test::readBytes(floppy);
    const struct {
        const char* name;
        std::string bytes;
        std::string damage;
    } cases[] = {
        {"bad.nfd", test::nfdImage(raw, {sector}), "was read with status 0xe0: in \\KAKEIBO\\MAB93\\MDAT05"},
        {"gap.dim", test::dimImage(raw, {sector / 8}), "is missing from the image: in \\KAKEIBO\\MAB93\\MDAT05"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = import({image(c.name, c.bytes).string()});
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.damage), std::string::npos) << c.name << "\n" << run.out;
        // One unreadable sector in one file is enough to keep the whole household from being
        // created.
        EXPECT_FALSE(fs::exists(household())) << c.name;
    }
}

TEST_F(DisksImport, FormsNotReadYetAreNamed) {
    std::string r1 = test::nfdImage(test::readBytes(floppy));
    // Byte 13 is the last of the signature T98FDDIMAGE.R0, so this makes it R1 and leaves the r0
    // layout behind it.
    r1[13] = '1';
    std::string dim = test::dimImage(test::readBytes(floppy));
    // Byte 0 is the media byte, 0 for 2HD; the tracks stay those of a sound 2HD disk, so the
    // refusal hangs on this byte.
    dim[0] = 0x11;
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"new.nfd", r1, "new.nfd: an NFD r1 image: not read yet"},
        {"odd.dim", dim, "odd.dim: a DIM image of media type 0x11: not read yet"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = import({image(c.name, c.bytes).string()});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    }
}

}  // namespace
}  // namespace mabu
