#pragma once
// Every file's cluster chain followed through the volume's FAT, read from
// the raw bytes: a chain that loops, meets another file's, ends before the
// file's size or runs past it, or passes a free or bad cluster, marks the
// file damaged. mtools would copy such a file without a word, with another
// file's bytes in it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "disks/disk_image.h"

namespace mabu::disks {

struct ChainedFile {
    std::string name;  // the key results are given under
    std::uint64_t firstCluster = 0;
    std::uint64_t size = 0;
};

struct ChainReport {
    std::map<std::string, std::vector<std::uint64_t>> clusters;  // of the sound files, in order
    std::map<std::string, std::string> damage;                   // name -> what is wrong, in plain words
};

// `fat` is the first FAT's bytes; names of other files in messages are
// `shown(name)`.
ChainReport checkChains(std::string_view fat, const BootSector& boot, const std::vector<ChainedFile>& files,
                        const std::map<std::string, std::string>& shown = {});

// The first FAT of the volume at `offset` in `raw`.
std::string readFat(const std::filesystem::path& raw, std::uint64_t offset, const BootSector& boot);

}  // namespace mabu::disks
