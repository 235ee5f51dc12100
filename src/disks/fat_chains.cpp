/*
 * Decodes a volume's FAT from raw bytes and checks each listed file's cluster chain against it.
 * The bytes readFat returns go to checkChains, which works in two passes. The first walks every
 * chain and notes which files claim each cluster. The second judges each file by those claims, by
 * its size and by how often the whole table points at its clusters, then puts it among the sound
 * files or the damaged ones.
 */
#include "disks/fat_chains.h"

#include <algorithm>

namespace mabu::disks {

namespace {

// Keeps only a view of the bytes, so the caller's buffer must outlive it. The boot sector must
// have a nonzero cluster size and no fewer total sectors than its first data sector, as the
// subtraction is unsigned.
class Fat {
public:
    Fat(std::string_view bytes, const BootSector& b) : bytes_(bytes) {
        const std::uint64_t dataSectors = b.totalSectors - b.firstDataSector();
        clusters_ = dataSectors / b.sectorsPerCluster;
        // The entry width follows from the volume's cluster count, so it is settled before a short
        // FAT lowers that count. For example, 1024 bytes of 12-bit entries hold 682, which leaves
        // at most 680 clusters, 2 to 681.
        bits_ = clusters_ < 4085 ? 12 : clusters_ < 65525 ? 16 : 32;
        // A FAT shorter than its clusters ends the volume where it ends.
        const std::uint64_t held = bytes.size() * 8 / static_cast<unsigned>(bits_);
        if (held < clusters_ + 2) clusters_ = held < 2 ? 0 : held - 2;
    }
    std::uint64_t last() const { return clusters_ + 1; }
    bool inRange(std::uint64_t c) const { return c >= 2 && c <= last(); }
    std::uint64_t next(std::uint64_t c) const {
        if (bits_ == 12) {
            // Two 12-bit entries share three bytes. Cluster 4 takes the low 12 bits of bytes 6 and
            // 7, cluster 5 the high 12 bits of bytes 7 and 8.
            const std::size_t at = c * 3 / 2;
            const unsigned v = byte(at) | byte(at + 1) << 8;
            return c % 2 == 0 ? (v & 0xFFF) : (v >> 4);
        }
        if (bits_ == 16) return byte(c * 2) | byte(c * 2 + 1) << 8;
        const std::size_t at = c * 4;
        // The top four bits of a 32-bit entry are reserved and not part of the cluster number.
        return (byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | std::uint64_t{byte(at + 3)} << 24) & 0x0FFFFFFF;
    }
    std::uint64_t bad() const { return bits_ == 12 ? 0xFF7 : bits_ == 16 ? 0xFFF7 : 0x0FFFFFF7; }
    bool end(std::uint64_t v) const { return v > bad(); }

private:
    unsigned byte(std::size_t i) const { return i < bytes_.size() ? static_cast<unsigned char>(bytes_[i]) : 0; }
    std::string_view bytes_;
    std::uint64_t clusters_ = 0;
    int bits_ = 12;
};

std::string number(std::uint64_t n) { return std::to_string(n); }

}  // namespace

ChainReport checkChains(std::string_view fatBytes, const BootSector& boot, const std::vector<ChainedFile>& files,
                        const std::map<std::string, std::string>& shown) {
    const Fat fat(fatBytes, boot);
    // How many clusters point at each: two means two chains run together.
    std::vector<std::uint8_t> pointedAt(fat.last() + 1, 0);
    for (std::uint64_t c = 2; c <= fat.last(); ++c) {
        const std::uint64_t v = fat.next(c);
        // Counts chains of unlisted files too. It stops at 2, since more makes no difference and a
        // byte could wrap.
        if (fat.inRange(v) && pointedAt[v] < 2) ++pointedAt[v];
    }
    const auto nameOf = [&](const std::string& n) {
        const auto s = shown.find(n);
        return s == shown.end() ? n : s->second;
    };
    const std::uint64_t clusterBytes = std::uint64_t{boot.sectorsPerCluster} * boot.bytesPerSector;
    const auto walk = [&](const ChainedFile& f, std::vector<std::uint64_t>& chain) -> std::string {
        if (f.firstCluster == 0) return {};
        if (!fat.inRange(f.firstCluster))
            return "its first cluster, " + number(f.firstCluster) + ", lies outside the volume";
        std::vector<bool> seen(fat.last() + 1, false);
        for (std::uint64_t c = f.firstCluster;;) {
            // Testing before the push keeps each cluster in the chain once and bounds the walk on
            // a looping FAT.
            if (seen[c]) return "its cluster chain loops back to cluster " + number(c);
            seen[c] = true;
            chain.push_back(c);
            const std::uint64_t v = fat.next(c);
            if (v == 0) return "cluster " + number(c) + " of it is marked free";
            if (v == fat.bad()) return "cluster " + number(c) + " of it is marked bad";
            if (fat.end(v)) return {};
            if (!fat.inRange(v)) return "cluster " + number(c) + " of it points outside the volume";
            c = v;
        }
    };
    // Every chain is walked first, so a meeting is named from both sides.
    std::vector<std::vector<std::uint64_t>> chains(files.size());
    std::vector<std::string> troubles(files.size());
    std::map<std::uint64_t, std::vector<std::size_t>> claims;
    for (std::size_t i = 0; i < files.size(); ++i) {
        troubles[i] = walk(files[i], chains[i]);
        for (std::uint64_t c : chains[i]) claims[c].push_back(i);
    }
    ChainReport report;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ChainedFile& f = files[i];
        const std::vector<std::uint64_t>& chain = chains[i];
        std::string& trouble = troubles[i];
        for (std::uint64_t c : chain) {
            const auto& who = claims[c];
            const auto other = std::find_if(who.begin(), who.end(), [i](std::size_t k) { return k != i; });
            if (other == who.end()) continue;
            // A meeting replaces whatever the walk reported. Chains 2-3-4 and 7-3-4 both get
            // cluster 3 named, each with the other's file.
            trouble = "its cluster chain runs into " + nameOf(files[*other].name) + " at cluster " + number(c);
            break;
        }
        // Rounds up: 1025 bytes in 1024-byte clusters need 2, and 0 bytes need none, so an empty
        // file that owns a cluster counts as running on.
        const std::uint64_t needed = (f.size + clusterBytes - 1) / clusterBytes;
        if (!trouble.empty()) {
        } else if (f.firstCluster == 0 && needed > 0) {
            trouble = "it holds " + number(f.size) + " bytes but no cluster";
        } else if (chain.size() < needed) {
            trouble = "its cluster chain ends after " + number(chain.size()) + " of the " + number(needed) +
                      " clusters its " + number(f.size) + " bytes need";
        } else if (chain.size() > needed) {
            // No listed file shares a cluster by now, so a surplus pointer comes from a chain
            // outside the list. Nothing may point at the first cluster, and only its predecessor
            // at a later one.
            trouble = "its cluster chain runs on past its " + number(f.size) + " bytes (" + number(chain.size()) +
                      " clusters for " + number(needed) + ")";
        } else if (!chain.empty() && pointedAt[chain.front()] > 0) {
            trouble = "another chain on the disk runs into its first cluster, " + number(chain.front());
        } else {
            for (std::size_t k = 1; k < chain.size() && trouble.empty(); ++k)
                if (pointedAt[chain[k]] > 1)
                    trouble = "another chain on the disk runs into it at cluster " + number(chain[k]);
        }
        // Results are keyed by name, so names in the list must be unique.
        if (trouble.empty()) report.clusters[f.name] = chain;
        else report.damage[f.name] = trouble;
    }
    return report;
}

std::string readFat(const std::filesystem::path& raw, std::uint64_t offset, const BootSector& b) {
    // The first FAT follows the reserved sectors directly.
    const std::uint64_t at = offset + std::uint64_t{b.reservedSectors} * b.bytesPerSector;
    return readImageBytes(raw, at, std::uint64_t{b.sectorsPerFat} * b.bytesPerSector);
}

}  // namespace mabu::disks
