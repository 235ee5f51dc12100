// The progress line of a long read, on a clock the test moves; a local
// disk that is full, told as such.
#include <gtest/gtest.h>

#include <sstream>

#include "disks/disk_images.h"
#include "disks/household_import.h"
#include "disks/mtools.h"
#include "disks/progress_line.h"
#include "support/temp_folder.h"

namespace mabu {
namespace {

using namespace std::chrono_literals;

TEST(DisksProgressLine, ShowsOnlyReadsLongerThanASecond) {
    std::ostringstream out;
    auto now = std::chrono::steady_clock::time_point{};
    {
        disks::ProgressLine line(out, "reading /dev/sdb", [&] { return now; });
        const std::uint64_t total = 80u << 20;
        line.update(1u << 20, total);
        now += 900ms;
        line.update(10u << 20, total);
        EXPECT_EQ(out.str(), "");
        now += 200ms;
        line.update(20u << 20, total);
        EXPECT_EQ(out.str(), "\r  reading /dev/sdb: 20.0 MiB of 80.0 MiB (25 %)   ");
        now += 10ms;  // too soon to write again, unless it is the end
        line.update(21u << 20, total);
        line.update(total, total);
    }
    EXPECT_EQ(out.str(), "\r  reading /dev/sdb: 20.0 MiB of 80.0 MiB (25 %)   "
                         "\r  reading /dev/sdb: 80.0 MiB of 80.0 MiB (100 %)   \n");

    std::ostringstream quick;
    {
        disks::ProgressLine line(quick, "reading x", [&] { return now; });
        line.update(1, 2);
        line.update(2, 2);
    }
    EXPECT_EQ(quick.str(), "");
}

TEST(DisksNoSpace, AFullLocalDiskIsNotTheSourcesFault) {
#ifdef _WIN32
    GTEST_SKIP() << "its disk image is made with mtools, which Windows has not (images are Linux-only)";
#endif
    test::TempFolder folder;
    test::writeBytes(folder.path() / "f", std::string(5000, 'x'));
    const std::string volume = (folder.path() / "v.img").string();
    test::tool("mformat", {"-C", "-i", volume, "-f", "1440", "::"});
    test::tool("mcopy", {"-i", volume, (folder.path() / "f").string(), "::/F"});
    const disks::MtoolsVolume tools(volume, 0, disks::writeMtoolsConfig(folder.path()));
    // mcopy itself ends with 0 here.
    EXPECT_THROW(tools.copyOut("/F", "/dev/full"), disks::NoSpaceError);

    // Staging ends at once, instead of listing the file as damaged.
    disks::FoundHousehold found;
    found.files["komoku.dat"] = "/KOMOKU.DAT";
    const auto full = [](const std::string&, const std::filesystem::path&) { throw FatalError(ErrorCode::DiskFull); };
    EXPECT_THROW(disks::stageHousehold(found, full, folder.path() / "staged"), disks::NoSpaceError);
}

}  // namespace
}  // namespace mabu
