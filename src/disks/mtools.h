#pragma once
// The FAT volumes of an image read through mtools (mdir, mcopy, mshowfat
// with -i IMAGE@@OFFSET). The tools are started without a shell, their
// arguments one by one; PC-98 boot sectors lack the PC's signature, so
// MTOOLS_SKIP_CHECK is set. No user configuration is read: MTOOLSRC names
// a private file that gives DOS names as Shift-JIS (code page 932), and
// the tools speak UTF-8.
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
    bool notFound = false;  // the tool could not find the name it was given
};

// The local side of a copy had no room: the disk is not to blame.
struct NoSpaceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the private configuration into `folder` and gives its path.
std::filesystem::path writeMtoolsConfig(const std::filesystem::path& folder);

// Where a file starts on the volume and how many bytes it holds.
struct FileStart {
    std::uint64_t firstCluster = 0;  // 0 for an empty file
    std::uint64_t size = 0;
};

struct Listing {
    std::vector<std::string> entries;     // "/KAKEIBO/MAB93/MDAT05"; folders end in "/"
    std::vector<std::string> unreadable;  // folders holding a name mtools cannot read
};

class MtoolsVolume {
public:
    MtoolsVolume(std::filesystem::path raw, std::uint64_t offset, std::filesystem::path config)
        : raw_(std::move(raw)), offset_(offset), config_(std::move(config)) {}

    // Every entry of the volume. An empty volume has none.
    Listing list() const;
    // Copies the file at `path` (as list() names it) to `target`, a new file.
    // Throws NoSpaceError when `target`'s disk is full.
    void copyOut(const std::string& path, const std::filesystem::path& target) const;
    // The clusters the file occupies, in order, as mshowfat follows them.
    std::vector<std::uint64_t> clusters(const std::string& path) const;
    FileStart start(const std::string& path) const;

private:
    std::string drive() const;  // "IMAGE@@OFFSET"
    std::string run(const std::string& tool, const std::vector<std::string>& args) const;
    void walk(const std::string& folder, Listing& listing) const;

    std::filesystem::path raw_;
    std::uint64_t offset_;
    std::filesystem::path config_;
};

}  // namespace mabu::disks
