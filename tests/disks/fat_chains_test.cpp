// Cluster chains followed through a FAT12 built here: every way a chain
// can go wrong marks its file, and only its file.
#include <gtest/gtest.h>

#include "disks/fat_chains.h"

namespace mabu {
namespace {

using disks::ChainedFile;

// 1 reserved sector, one FAT of one sector, 16 root entries, 512-byte
// clusters: 97 clusters, numbered 2 to 98.
disks::BootSector smallVolume() {
    disks::BootSector b;
    b.bytesPerSector = 512;
    b.sectorsPerCluster = 1;
    b.reservedSectors = 1;
    b.fatCount = 1;
    // 16 entries of 32 bytes fill one sector, so the data start at sector 1 + 1 + 1 = 3, and 100 -
    // 3 leaves the 97 clusters.
    b.rootEntries = 16;
    b.totalSectors = 100;
    b.sectorsPerFat = 1;
    return b;
}

// A FAT built by chained calls, all entries free (0) at first. A later call overwrites an earlier
// one, which is how the cases below lay a sound chain and then break one link of it.
struct Fat {
    std::string bytes = std::string(512, '\0');
    Fat& set(unsigned c, unsigned v) {
        // Two 12-bit entries share three bytes, so each write must keep the neighbour's half of
        // the middle byte. Cluster 3 starts at byte 4: the low four bits there belong to cluster 2
        // and stay, the high four take the low digit of v, and byte 5 takes the rest. v must fit
        // 12 bits, and c may go up to 340 in these 512 bytes.
        const std::size_t i = c * 3 / 2;
        auto lo = static_cast<unsigned char>(bytes[i]), hi = static_cast<unsigned char>(bytes[i + 1]);
        if (c % 2 == 0) {
            lo = static_cast<unsigned char>(v & 0xFF);
            hi = static_cast<unsigned char>((hi & 0xF0) | (v >> 8));
        } else {
            lo = static_cast<unsigned char>((lo & 0x0F) | (v & 0x0F) << 4);
            hi = static_cast<unsigned char>(v >> 4);
        }
        bytes[i] = static_cast<char>(lo);
        bytes[i + 1] = static_cast<char>(hi);
        return *this;
    }
    // first -> first+1 -> ... -> last, then the end mark.
    Fat& chain(unsigned first, unsigned last) {
        // chain(2, 4) writes 2 -> 3 and 3 -> 4, then the end mark in 4; with first equal to last
        // the loop writes nothing and the end mark stands alone.
        for (unsigned c = first; c < last; ++c) set(c, c + 1);
        return set(last, 0xFFF);
    }
};

TEST(DisksFatChains, EachDamageIsNamedOnTheFileItSpoils) {
    // A: clusters 2-4 (1,500 bytes); B: clusters 10-11 (1,000 bytes).
    const struct {
        const char* what;
        Fat fat;
        // 1500 bytes need three clusters of 512, which is what chain(2, 4) gives; 0 also takes A's
        // first cluster away.
        std::uint64_t aSize;
        std::string aTrouble;  // empty: A is sound
        // True where A's chain enters B's clusters: both files then claim the same data, so both
        // must be reported.
        bool bSpoiled;
    } cases[] = {
        {"sound", Fat().chain(2, 4).chain(10, 11), 1500, "", false},
        {"empty file", Fat().chain(10, 11), 0, "", false},
        {"loop", Fat().chain(2, 4).set(4, 2).chain(10, 11), 1500, "loops back to cluster 2", false},
        {"runs into B", Fat().chain(2, 4).set(4, 10).chain(10, 11), 1500, "runs into B at cluster 10", true},
        {"merges into B's middle", Fat().chain(2, 4).set(4, 11).chain(10, 11), 1500, "runs into B at cluster 11",
         true},
        {"ends early", Fat().chain(2, 3).chain(10, 11), 1500, "ends after 2 of the 3 clusters", false},
        {"runs past its size", Fat().chain(2, 5).chain(10, 11), 1500, "runs on past its 1500 bytes", false},
        {"free cluster", Fat().chain(2, 4).set(3, 0).chain(10, 11), 1500, "cluster 3 of it is marked free", false},
        {"bad cluster", Fat().chain(2, 4).set(3, 0xFF7).chain(10, 11), 1500, "cluster 3 of it is marked bad", false},
        {"outside the volume", Fat().chain(2, 4).set(3, 0x500).chain(10, 11), 1500, "points outside the volume",
         false},
        // Chains of files outside the household, seen in the FAT alone.
        {"another chain runs in", Fat().chain(2, 4).set(20, 2).chain(10, 11), 1500,
         "another chain on the disk runs into its first cluster, 2", false},
        {"another chain merges", Fat().chain(2, 4).set(20, 3).chain(10, 11), 1500,
         "another chain on the disk runs into it at cluster 3", false},
    };
    for (const auto& c : cases) {
        // An empty file has first cluster 0 in its directory entry, and that must not count as
        // damage.
        const std::vector<ChainedFile> files{{"A", c.aSize == 0 ? 0u : 2u, c.aSize}, {"B", 10, 1000}};
        const auto report = disks::checkChains(c.fat.bytes, smallVolume(), files);
        if (c.aTrouble.empty()) {
            // The streamed text is evaluated only when the check fails, so at("A") is not reached
            // while A has no entry.
            EXPECT_EQ(report.damage.count("A"), 0u) << c.what << ": " << report.damage.at("A");
        } else {
            // ASSERT, since the next line's at("A") would throw without an entry.
            ASSERT_EQ(report.damage.count("A"), 1u) << c.what;
            EXPECT_NE(report.damage.at("A").find(c.aTrouble), std::string::npos) << c.what << ": " << report.damage.at("A");
        }
        EXPECT_EQ(report.damage.count("B"), c.bSpoiled ? 1u : 0u) << c.what;
    }
}

TEST(DisksFatChains, SoundChainsGiveTheirClustersInOrder) {
    Fat fat;
    // The links go forward and then back, so a result sorted by number would fail. 0xFF8 is the
    // lowest FAT12 end mark, where chain() writes the highest, 0xFFF. 1200 bytes need exactly
    // these three clusters.
    fat.set(2, 7).set(7, 5).set(5, 0xFF8);
    const auto report = disks::checkChains(fat.bytes, smallVolume(), {{"A", 2, 1200}});
    EXPECT_TRUE(report.damage.empty());
    EXPECT_EQ(report.clusters.at("A"), (std::vector<std::uint64_t>{2, 7, 5}));
}

TEST(DisksFatChains, AFileWithBytesButNoClusterIsDamaged) {
    // First cluster 0 is right for an empty file but not for one of 10 bytes; the FAT is blank, so
    // the damage must come from the entry itself.
    const auto report = disks::checkChains(Fat().bytes, smallVolume(), {{"A", 0, 10}});
    EXPECT_NE(report.damage.at("A").find("no cluster"), std::string::npos);
}

}  // namespace
}  // namespace mabu
