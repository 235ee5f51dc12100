#pragma once
// Old disk images recognised by their content, never by their name: raw
// FAT images, Anex86 .fdi/.hdi, T98-Next .nhd and .nfd (r0), .d88 (one
// disk or several in a row) and .dim. What comes out is a raw file per disk
// (the image itself, or the sectors rebuilt in C/H/R order) and the byte
// offsets of the FAT volumes on it, for mtools.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mabu::disks {

// An image that cannot be read; the text says what was expected (UTF-8).
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of a FAT boot sector the import needs.
struct BootSector {
    unsigned bytesPerSector = 0;
    unsigned sectorsPerCluster = 0;
    unsigned reservedSectors = 0;
    unsigned fatCount = 0;
    unsigned rootEntries = 0;
    std::uint64_t totalSectors = 0;
    unsigned sectorsPerFat = 0;
    unsigned sectorsPerTrack = 0;
    unsigned heads = 0;
    // The first sector of cluster 2, from the volume's start.
    std::uint64_t firstDataSector() const;
    std::uint64_t bytes() const { return totalSectors * bytesPerSector; }
};

// A FAT12/16 boot sector (with or without the PC's 55 AA signature, which
// PC-98 disks lack), or nothing.
// requireJump also asks for the x86 jump (EB or E9) a boot sector opens
// with, to keep a scan over a whole disk from taking data for one.
std::optional<BootSector> readBootSector(std::string_view sector, bool requireJump = false);

struct Volume {
    std::filesystem::path raw;  // the raw file it lies in
    std::uint64_t offset = 0;   // in that file
    BootSector boot;
    std::string where;  // "partition 2 \"MS-DOS 5.00\"", "found at sector 1234"
};

// A sector of a floppy image that was missing or read with an error.
struct DamagedSector {
    int cylinder = 0, head = 0, record = 0;
    int status = 0;           // the container's status byte; -1 when missing
    std::filesystem::path raw;  // the rebuilt raw file
    std::uint64_t offset = 0;  // of its bytes there
    unsigned size = 0;
};

struct DiskImage {
    std::string kind;  // "Anex86 FDI, 2HD 1.2 MB (77×2×8, 1024-byte sectors)"
    std::filesystem::path raw;  // the first disk's
    std::vector<Volume> volumes;
    std::vector<DamagedSector> damaged;
    std::vector<std::string> notes;  // partitions that hold no FAT volume
};

// Reads the image's container and finds its FAT volumes. A D88, NFD or DIM
// is rebuilt as raw files in `scratch` (a private folder), one a disk. A floppy holds one volume
// at its start; a hard disk those of the PC-98 partition table, and any
// more found by a scan for boot sectors at sector boundaries outside them.
// Messages call the image `name` (its path when empty).
DiskImage openDiskImage(const std::filesystem::path& image, const std::filesystem::path& scratch,
                        const std::string& name = {});

// Up to `size` bytes of the file from `offset`, fewer where it ends; an
// ImageError naming the file when it cannot be opened or read.
std::string readImageBytes(const std::filesystem::path& file, std::uint64_t offset, std::size_t size);

// The layouts, for tests and the image builders in them.
inline constexpr std::string_view NhdMagic = "T98HDDIMAGE.R0";
inline constexpr std::size_t NhdHeaderSizeAt = 0x110;  // the header fields, each little-endian
inline constexpr std::size_t NhdCylindersAt = 0x114;
inline constexpr std::size_t NhdHeadsAt = 0x118;
inline constexpr std::size_t NhdSectorsAt = 0x11A;
inline constexpr std::size_t NhdSectorSizeAt = 0x11C;
inline constexpr std::size_t D88MediaAt = 0x1B;
inline constexpr std::size_t D88DiskSizeAt = 0x1C;
inline constexpr std::size_t D88TrackTableAt = 0x20;
inline constexpr std::size_t D88HeaderBytes = 0x2B0;
inline constexpr int D88Tracks = 164;
// The older header ends its track table after 160 entries.
inline constexpr int D88OldTracks = 160;
inline constexpr std::size_t D88OldHeaderBytes = D88TrackTableAt + 4u * D88OldTracks;
inline constexpr std::string_view NfdMagic = "T98FDDIMAGE.R0";
inline constexpr std::string_view NfdR1Magic = "T98FDDIMAGE.R1";
inline constexpr std::size_t NfdHeadsAt = 0x115;
inline constexpr std::size_t NfdSectorTableAt = 0x120;
inline constexpr int NfdTracks = 163;
inline constexpr int NfdSectorsPerTrack = 26;
inline constexpr std::size_t NfdHeaderBytes = NfdSectorTableAt + 16u * NfdTracks * NfdSectorsPerTrack + 0x10;
inline constexpr std::size_t DimHeaderBytes = 0x100;
inline constexpr std::size_t DimSignatureAt = 0xAB;
inline constexpr std::string_view DimSignature = "DIFC HEADER  ";
inline constexpr int DimTracks = 160;

}  // namespace mabu::disks
