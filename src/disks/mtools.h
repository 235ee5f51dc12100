#pragma once
// The FAT volumes of an image read through mtools (mdir, mcopy, mshowfat
// with -i IMAGE@@OFFSET). The tools are started without a shell, their
// arguments one by one; PC-98 boot sectors lack the PC's signature, so
// MTOOLS_SKIP_CHECK is set, and no user configuration is read.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mabu::disks {

// A tool that could not be started or failed; the text has its message.
struct MtoolsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class MtoolsVolume {
public:
    MtoolsVolume(std::filesystem::path raw, std::uint64_t offset) : raw_(std::move(raw)), offset_(offset) {}

    // Every entry of the volume, "/KAKEIBO/MAB93/MDAT05"; folders end in "/".
    std::vector<std::string> list() const;
    // Copies the file at `path` (as list() names it) to `target`, a new file.
    void copyOut(const std::string& path, const std::filesystem::path& target) const;
    // The clusters the file occupies, in order.
    std::vector<std::uint64_t> clusters(const std::string& path) const;

private:
    std::string drive() const;  // "IMAGE@@OFFSET"
    std::string run(const std::string& tool, std::vector<std::string> args) const;

    std::filesystem::path raw_;
    std::uint64_t offset_;
};

}  // namespace mabu::disks
