// The disk image readers on any bytes: an image is refused with its
// message or gives volumes that lie inside the raw file, and a D88's
// rebuilt file holds every damaged sector it reports.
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
        const auto rawSize = std::filesystem::file_size(image.raw);
        fuzz::check(!image.volumes.empty());
        for (const disks::Volume& v : image.volumes) fuzz::check(v.offset + v.boot.bytes() <= rawSize);
        for (const disks::DamagedSector& d : image.damaged) fuzz::check(d.offset + d.size <= rawSize);
    } catch (const disks::ImageError&) {
    } catch (const FatalError&) {
    }
    return 0;
}
