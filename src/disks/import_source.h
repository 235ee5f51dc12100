#pragma once
// A source named on the command line read up to its households: a folder,
// a disk drive (copied aside first) or an image, each FAT volume listed
// through mtools, every household file's cluster chain checked and every
// damaged sector mapped to the files it falls in, all before anything is
// staged.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "disks/household_import.h"
#include "disks/household_source.h"

namespace mabu::disks {

// A household found on a source, with the means to copy from it.
struct Candidate {
    FoundHousehold household;
    std::string where;  // "volume 2 \KAKEIBO"
    CopySourceFile copy;
    std::vector<FileProblem> damage;  // found before staging: such files are never copied
    std::vector<std::string> fatal;   // what makes the whole source unusable
};

// The households of one disk of a source. A file of several floppies
// (a D88 can hold them one after another) gives one part a disk, each
// imported as if it had been named on its own.
struct SourcePart {
    std::string name;  // the source as named, with " disk N" for such a file
    std::vector<Candidate> candidates;
    bool oneOfSeveral = false;
};

// Bytes read of the total, for a long read.
using ReadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The households on `source`, telling on `out` what it is and what each
// volume holds. `scratch` is a private folder; `index` tells sources
// apart in it. An ImageError or MtoolsError ends the source.
std::vector<SourcePart> readSource(const std::filesystem::path& source, const std::filesystem::path& scratch, int index,
                                  std::ostream& out, const ReadProgress& progress = {});

// The household to take of a source's candidates (listed on `out` when
// several), or nothing with the reason on `out`.
std::optional<std::size_t> pickHousehold(const std::vector<Candidate>& candidates, std::optional<int> select,
                                         std::ostream& out);

}  // namespace mabu::disks
