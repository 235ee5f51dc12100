// The disk image readers on any bytes: an image is refused with its
// message or gives volumes that lie inside their raw files, and a rebuilt
// file holds every damaged sector it reports.
#include <filesystem>

#include "disks/disk_image.h"
#include "fuzz_household.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    const auto file = root / "image";
    fuzz::writeBytes(file, data, size);
    try {
        const disks::DiskImage image = disks::openDiskImage(file, root);
        fuzz::check(!image.volumes.empty());
        for (const disks::Volume& v : image.volumes)
            fuzz::check(v.offset + v.boot.bytes() <= std::filesystem::file_size(v.raw));
        for (const disks::DamagedSector& d : image.damaged)
            fuzz::check(d.offset + d.size <= std::filesystem::file_size(d.raw));
    } catch (const disks::ImageError&) {
    } catch (const FatalError&) {
    }
    return 0;
}
