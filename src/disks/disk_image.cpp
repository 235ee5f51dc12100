/*
 * Recognises the container format of a disk image by its header and lists the FAT volumes inside
 * with their file offsets. openDiskImage() tries the formats in turn. Images whose data is one
 * block are read in place; D88, NFD and DIM are gathered into a SectorDisk and written as a raw
 * file into the scratch folder, and their volumes point there. Both ways rely on readBootSector()
 * to decide whether a volume is present. Failures throw ImageError, while a partition that cannot
 * be used only leaves a note.
 */
#include "disks/disk_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "platform/files.h"
#include "store/files/file_io.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

// A position past the end reads as 0, so parsers can take fields from a short buffer; where 0
// would pass as a real value they must check the size first.
unsigned byteAt(std::string_view b, std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; }
// Fields are little-endian: the bytes 00 04 give 0x0400, which is 1024.
unsigned u16(std::string_view b, std::size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
std::uint32_t u32(std::string_view b, std::size_t i) {
    return static_cast<std::uint32_t>(u16(b, i)) | static_cast<std::uint32_t>(u16(b, i + 2)) << 16;
}

bool isSectorSize(unsigned n) {
    for (unsigned s = 128; s <= 4096; s *= 2)
        if (n == s) return true;
    return false;
}

// Cuts to one decimal and does not round: 1232 KiB leaves 208 over 1024, and 208 * 10 / 1024 is 2,
// so it gives "1.2 MiB".
std::string mib(std::uint64_t bytes) {
    const std::uint64_t kib = bytes / 1024;
    if (kib < 1024) return std::to_string(kib) + " KiB";
    return std::to_string(kib / 1024) + "." + std::to_string(kib % 1024 * 10 / 1024) + " MiB";
}

std::string geometry(std::uint64_t c, std::uint64_t h, std::uint64_t s, std::uint64_t size) {
    return std::to_string(c) + "×" + std::to_string(h) + "×" + std::to_string(s) + ", " + std::to_string(size) +
           "-byte sectors";
}

// The common floppy formats by their bytes.
std::string floppyName(std::uint64_t bytes) {
    // Whole KiB decide the name: 77 cylinders, 2 heads and 8 sectors of 1024 bytes make 1261568
    // bytes, or 1232 KiB.
    switch (bytes / 1024) {
    case 1232: return "2HD 1.2 MB";
    case 1200: return "2HC 1.2 MB";
    case 1440: return "2HD 1.44 MB";
    case 640: return "2DD 640 KB";
    case 720: return "2DD 720 KB";
    default: return "floppy " + mib(bytes);
    }
}

// A failing read is an ImageError for the file called `name`.
std::string readBytes(sys::FileRef file, std::uint64_t offset, std::size_t n, const std::string& name) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    if (const int err = sys::readAt(file, static_cast<sys::FileOffset>(offset), bytes.data(), n, got))
        throw ImageError(name + ": " + std::strerror(err));
    // A read that meets the end of the file is no error but gives a shorter string, so callers
    // that need all n bytes must check the length.
    bytes.resize(got);
    return bytes;
}

// An open image with the size it had at opening; the bounds checks of the block, NFD, DIM and D88
// readers are made against that size.
class ImageFile {
public:
    ImageFile(const fs::path& path, std::string name) : path_(path), name_(std::move(name)) {
        // Set before the first throw, because the messages below use name_.
        if (name_.empty()) name_ = path.string();
        // A FIFO never hangs.
        if (const int err = sys::openFile(path, sys::OpenFlags::NonBlock, fd_))
            throw ImageError(name_ + ": " + std::strerror(err));
        sys::FileInfo info;
        // Asked of the open descriptor, so the file that was checked is the one that is read.
        if (sys::fileInfo(fd_, info) != 0 || info.kind != sys::FileKind::Regular)
            throw ImageError(name_ + ": not a file that can be read as a disk image");
        size_ = info.size;
    }
    std::uint64_t size() const { return size_; }
    // Up to n bytes from offset; fewer at the end of the file.
    std::string read(std::uint64_t offset, std::size_t n) const { return readBytes(fd_, offset, n, name_); }
    const fs::path& path() const { return path_; }
    // The name the user knows the image by, for messages.
    const std::string& name() const { return name_; }

private:
    fs::path path_;
    std::string name_;
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

[[noreturn]] void truncated(const ImageFile& f, const std::string& kind, std::uint64_t needed) {
    throw ImageError(f.name() + ": truncated " + kind + " image: its header promises " +
                     std::to_string(needed) + " bytes, the file holds " + std::to_string(f.size()));
}

// Header, geometry and raw data of an image whose data is one block.
struct Block {
    std::uint64_t offset = 0, bytes = 0;
    unsigned sectorSize = 0, sectors = 0, heads = 0, cylinders = 0;
};

std::optional<Block> anexHeader(std::string_view h) {
    // Four zero bytes are a weak sign on their own, so the geometry must also multiply out to
    // exactly the stored data size, e.g. 1024 * 8 * 2 * 77 = 1261568.
    if (h.size() < 32 || u32(h, 0) != 0) return std::nullopt;
    // The values follow the order of Block's members: offset, bytes, sector size, sectors, heads,
    // cylinders.
    Block b{u32(h, 8), u32(h, 12), u32(h, 16), u32(h, 20), u32(h, 24), u32(h, 28)};
    if (b.offset < 32 || !isSectorSize(b.sectorSize) || b.sectors == 0 || b.heads == 0 || b.cylinders == 0)
        return std::nullopt;
    if (b.bytes != std::uint64_t{b.sectorSize} * b.sectors * b.heads * b.cylinders) return std::nullopt;
    return b;
}

std::optional<Block> nhdHeader(std::string_view h) {
    // The NUL after the magic is part of the match, so a longer text with the same beginning is
    // refused.
    if (h.size() < 0x120 || h.substr(0, NhdMagic.size()) != NhdMagic || h[NhdMagic.size()] != '\0')
        return std::nullopt;
    Block b{u32(h, NhdHeaderSizeAt), 0, u16(h, NhdSectorSizeAt), u16(h, NhdSectorsAt), u16(h, NhdHeadsAt),
            u32(h, NhdCylindersAt)};
    // The data size follows from the geometry. The first factor is widened to 64 bits because a
    // hard disk's product may pass 32 bits.
    b.bytes = std::uint64_t{b.sectorSize} * b.sectors * b.heads * b.cylinders;
    return b;
}

bool looksLikeFloppy(const Block& b) { return b.heads <= 2 && b.cylinders <= 85 && b.sectors <= 36; }

// The volume at the very start of a floppy's data.
void floppyVolume(const ImageFile& f, std::uint64_t start, std::uint64_t end, DiskImage& image) {
    // 512 bytes are enough whatever the sector size: readBootSector() looks no further than byte
    // 0x27.
    const auto boot = readBootSector(f.read(start, 512));
    if (!boot)
        throw ImageError(f.name() + ": " + image.kind + ": no FAT volume on it (no FAT boot sector at its start)");
    // `end` is where this disk's data ends; for an image with a header the file may go on after
    // it.
    if (start + boot->bytes() > end)
        throw ImageError(f.name() + ": truncated volume: its boot sector says " + std::to_string(boot->bytes()) +
                         " bytes, the image holds " + std::to_string(end - start));
    image.volumes.push_back({f.path(), start, *boot, "the whole disk"});
}

std::string entryName(std::string_view raw) {
    std::string name;
    // A NUL or a byte outside printable ASCII becomes a space instead of ending the name, and the
    // spaces at the end are then cut off.
    for (char c : raw) name += c >= 0x20 && c < 0x7F ? c : ' ';
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The PC-98 partition table in sector 1, then boot sectors at every sector
// boundary outside the volumes it names.
void hardDiskVolumes(const ImageFile& f, const Block& b, DiskImage& image) {
    const std::uint64_t end = b.offset + b.bytes;
    // A volume that starts at the first sector and fits is taken as the whole disk; no partition
    // table is read then.
    if (const auto boot = readBootSector(f.read(b.offset, 512)); boot && b.offset + boot->bytes() <= end) {
        image.volumes.push_back({f.path(), b.offset, *boot, "the whole disk"});
        return;
    }
    const std::string table = f.read(b.offset + b.sectorSize, 16 * 32);
    for (int i = 0; i < 16; ++i) {
        // substr() throws when it starts past the end, so the start is clamped; an entry of a
        // short table then comes out under 32 bytes and is skipped.
        const std::string_view e = std::string_view(table).substr(std::min<std::size_t>(table.size(), i * 32u));
        if (e.size() < 32 || (byteAt(e, 0) == 0 && byteAt(e, 1) == 0)) continue;
        const std::uint64_t sector = byteAt(e, 8), head = byteAt(e, 9), cylinder = u16(e, 10);
        // Cylinder, head and sector all count from 0. With 8 heads, 17 sectors and 256-byte
        // sectors, cylinder 2, head 1, sector 0 is sector (2 * 8 + 1) * 17 = 289, or 73984 bytes
        // into the data.
        const std::uint64_t offset = b.offset + ((cylinder * b.heads + head) * b.sectors + sector) * b.sectorSize;
        const std::string where = "partition " + std::to_string(i + 1) + " \"" + entryName(e.substr(16, 16)) + "\"";
        // A bad entry ends in a note and not in an exception, so the other partitions can still be
        // read.
        const auto boot = offset < end ? readBootSector(f.read(offset, 512)) : std::nullopt;
        if (!boot) {
            image.notes.push_back(where + ": no FAT volume at its start");
        } else if (offset + boot->bytes() > end) {
            image.notes.push_back(where + ": its volume runs past the end of the image");
        } else {
            image.volumes.push_back({f.path(), offset, *boot, where});
        }
    }
    // Partitions the table leaves out (or a table that was overwritten).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> taken;
    // Byte ranges already claimed, the end not included. The scan jumps over them, so data within
    // a known volume is not mistaken for another one.
    for (const Volume& v : image.volumes) taken.emplace_back(v.offset, v.offset + v.boot.bytes());
    constexpr std::size_t Chunk = 1 << 18;
    for (std::uint64_t at = b.offset + b.sectorSize; at < end;) {
        // The extra 512 bytes let a sector that starts near the end of the chunk be tested in
        // full, even when sectors are smaller than 512 bytes.
        const std::string chunk = f.read(at, Chunk + 512);
        std::uint64_t next = at + Chunk;
        for (std::uint64_t pos = at; pos < at + Chunk && pos < end; pos += b.sectorSize) {
            const auto inside = std::find_if(taken.begin(), taken.end(),
                                             [&](const auto& t) { return pos >= t.first && pos < t.second; });
            if (inside != taken.end()) {
                next = inside->second;
                break;
            }
            const std::string_view sector = std::string_view(chunk).substr(pos - at, 512);
            // Here any sector may hold anything, so the jump instruction at the start of a boot
            // sector is demanded as well; at the places the table names it is not.
            const auto boot = readBootSector(sector, true);
            if (!boot || pos + boot->bytes() > end) continue;
            image.volumes.push_back({f.path(), pos, *boot, "found at sector " + std::to_string((pos - b.offset) / b.sectorSize)});
            taken.emplace_back(pos, pos + boot->bytes());
            next = pos + boot->bytes();
            break;
        }
        // Stay on the disk's sector grid.
        at = b.offset + (next - b.offset + b.sectorSize - 1) / b.sectorSize * b.sectorSize;
    }
    // The scan appends its finds after the table's volumes, so the list is put back into disk
    // order.
    std::sort(image.volumes.begin(), image.volumes.end(),
              [](const Volume& x, const Volume& y) { return x.offset < y.offset; });
    if (image.volumes.empty())
        throw ImageError(f.name() + ": " + image.kind + ": no FAT volume on the disk");
}

void blockImage(const ImageFile& f, const Block& b, const std::string& format, DiskImage& image) {
    // Checked before anything is read, so the volume search can count on the whole block being in
    // the file.
    if (b.offset + b.bytes > f.size()) truncated(f, format, b.offset + b.bytes);
    image.raw = f.path();
    const std::string geo = geometry(b.cylinders, b.heads, b.sectors, b.sectorSize);
    // In both branches the kind is set before the search for volumes, because the errors thrown
    // there quote it.
    if (looksLikeFloppy(b)) {
        image.kind = format + ", " + floppyName(b.bytes) + " (" + geo + ")";
        floppyVolume(f, b.offset, b.offset + b.bytes, image);
    } else {
        image.kind = format + ", hard disk " + mib(b.bytes) + " (" + geo + ")";
        hardDiskVolumes(f, b, image);
    }
}

// A floppy read sector by sector (D88, NFD), as the tracks held it.
struct Sector {
    // The address and status recorded with the sector. The address need not agree with the track
    // the sector is filed under; rebuildFloppy() places it by that track and by r.
    int c = 0, h = 0, r = 0;
    int status = 0;
    std::string data;
};

struct SectorDisk {
    std::map<int, std::vector<Sector>> tracks;  // by track: cylinder * 2 + head
    std::map<unsigned, int> sizes;              // how many sectors have each size
    // perTrack is the highest sector number met, not a count, so gaps in the numbering keep their
    // place.
    int lastTrack = -1, perTrack = 0;
    void add(int track, Sector s, unsigned sizeCode) {
        // The size code is a power of two over 128: code 2 is 512 bytes, code 3 is 1024. It is
        // capped at 5, which is 4096.
        ++sizes[128u << std::min(sizeCode, 5u)];
        perTrack = std::max(perTrack, s.r);
        lastTrack = std::max(lastTrack, track);
        tracks[track].push_back(std::move(s));
    }
};

// Writes the disk's sectors in C/H/R order to `raw`, a missing one as
// zeros, and adds its volume; `format` and `label` name it in what it
// returns, the disk's kind.
std::string rebuildFloppy(const ImageFile& f, const SectorDisk& disk, const std::string& format, const std::string& label,
                   const fs::path& raw, DiskImage& image) {
    if (disk.lastTrack < 0 || disk.perTrack == 0) throw ImageError(f.name() + ": " + format + " image with no sectors");
    // Sector numbers far beyond a track's count are copy protection, not data.
    if (disk.perTrack > 64)
        throw ImageError(f.name() + ": " + format + " image numbers its sectors up to " +
                         std::to_string(disk.perTrack) + "; a DOS disk numbers them 1 to at most 64");
    // The commonest size is used for the whole disk. On a tie the smaller wins, since the map is
    // in rising order and max_element keeps the first.
    const unsigned sectorSize = std::max_element(disk.sizes.begin(), disk.sizes.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first;
    // Tracks count from 0 with two to a cylinder: a last track of 153 gives 153 / 2 + 1 = 77
    // cylinders.
    const int cylinders = disk.lastTrack / 2 + 1;
    constexpr int heads = 2;
    // The largest floppy is 2.88 MB: anything beyond is no floppy's layout.
    if (std::uint64_t{sectorSize} * static_cast<unsigned>(disk.perTrack * cylinders * heads) > 4u << 20)
        throw ImageError(f.name() + ": " + format + " image whose sectors would make more than a floppy's 4 MB");

    UniqueFd out;
    int err = sys::openFile(raw, OpenFlags::Write | OpenFlags::Create | OpenFlags::Truncate, out);
    // What the disk holds is the user's own: the rebuilt file is for the owner only.
    if (err == 0) err = sys::setMode(out, 0600);
    if (err != 0) throw ImageError(raw.string() + ": " + std::strerror(err));
    FileWriter writer;
    std::uint64_t offset = 0;
    const std::vector<Sector> none;
    for (int t = 0; t < cylinders * heads; ++t) {
        const auto found = disk.tracks.find(t);
        const auto& sectors = found == disk.tracks.end() ? none : found->second;
        // The offset moves on for missing sectors too, so the file stays regular: with 8 sectors
        // of 1024 bytes, sector 3 of track 2 lies at (2 * 8 + 2) * 1024 = 18432.
        for (int r = 1; r <= disk.perTrack; ++r, offset += sectorSize) {
            // When a track holds the same number twice, the first one met is used.
            const auto s = std::find_if(sectors.begin(), sectors.end(), [r](const Sector& x) { return x.r == r; });
            std::string data = s == sectors.end() ? std::string() : s->data;
            // Pads a short sector with zeros and cuts a longer one, so that each fills exactly one
            // slot.
            data.resize(sectorSize, '\0');
            writer.writeAt(out, data, static_cast<FileOffset>(offset));
            // A missing sector has no recorded address, so it is listed by its position and with
            // status -1; one that was read with an error keeps its own address and status.
            if (s == sectors.end())
                image.damaged.push_back({t / 2, t % 2, r, -1, raw, offset, sectorSize});
            else if (s->status != 0)
                image.damaged.push_back({s->c, s->h, r, s->status, raw, offset, sectorSize});
        }
    }
    // Closed before the file is opened again below to look for its volume.
    out.close();
    const std::string kind = format + (label.empty() ? std::string() : " \"" + label + "\"") + ", " +
                             floppyName(offset) + " (" +
                             geometry(static_cast<unsigned>(cylinders), heads, static_cast<unsigned>(disk.perTrack),
                                      sectorSize) +
                             ")";
    // With several disks in one image, raw stays at the first disk's file.
    if (image.raw.empty()) image.raw = raw;
    // Carries the user's name for the image, so that a message does not name the scratch file.
    const ImageFile rebuilt(raw, f.name());
    image.kind = kind;  // for the message when it holds no volume
    floppyVolume(rebuilt, 0, offset, image);
    return kind;
}

// The D88 header of the disk at `at`: a name, the media type, the disk's
// size and the offsets of its tracks (164, or 160 in the older header),
// each 0 or the disk's end when unused, else inside the disk.
bool d88Header(std::string_view h, std::uint64_t room, std::uint64_t& diskBytes, int& tracks) {
    if (h.size() < D88OldHeaderBytes) return false;
    const unsigned media = byteAt(h, D88MediaAt);
    if (media != 0x00 && media != 0x10 && media != 0x20 && media != 0x30 && media != 0x40) return false;
    diskBytes = u32(h, D88DiskSizeAt);
    // `room` is what the file has left from this disk on. openDiskImage() also passes the largest
    // number, to recognise a disk whose file was cut short.
    if (diskBytes < D88OldHeaderBytes || diskBytes > room) return false;
    const auto entry = [&](int t) { return u32(h, D88TrackTableAt + 4u * static_cast<unsigned>(t)); };
    // The lowest track offset shows where the header ends, and so which of the two track tables
    // this is. It starts at diskBytes, which stands for no track found.
    std::uint64_t first = diskBytes;
    for (int t = 0; t < D88OldTracks; ++t)
        if (entry(t) != 0 && entry(t) != diskBytes) first = std::min<std::uint64_t>(first, entry(t));
    tracks = first == D88OldHeaderBytes ? D88OldTracks : D88Tracks;
    if (tracks == D88Tracks && h.size() < D88HeaderBytes) return false;
    bool any = false;
    const std::size_t headerBytes = tracks == D88Tracks ? D88HeaderBytes : D88OldHeaderBytes;
    for (int t = 0; t < tracks; ++t) {
        const std::uint32_t off = entry(t);
        if (off == 0 || off == diskBytes) continue;
        if (off < headerBytes || off >= diskBytes) return false;
        any = true;
    }
    // A table without a single used track is not accepted as D88.
    return any;
}

SectorDisk d88Sectors(const ImageFile& f, std::uint64_t base, std::uint64_t diskBytes, int trackCount) {
    const std::string header = f.read(base, D88HeaderBytes);
    SectorDisk disk;
    for (int t = 0; t < trackCount; ++t) {
        std::uint64_t pos = u32(header, D88TrackTableAt + 4u * static_cast<unsigned>(t));
        if (pos == 0 || pos == diskBytes) continue;
        // The number of sectors is known only from the track's first sector header, so the loop
        // starts with a count of 1 and corrects it in the first round. A recorded 0 still reads
        // that one sector.
        for (unsigned k = 0, count = 1; k < count; ++k) {
            const std::string sh = f.read(base + pos, 16);
            // Track offsets count from the start of this disk, not of the file, so the end is
            // compared with diskBytes. The check comes before the data is read.
            if (sh.size() < 16 || pos + 16 + u16(sh, 14) > diskBytes)
                throw ImageError(f.name() + ": D88 track " + std::to_string(t) + " runs past the end of the disk");
            if (k == 0) count = std::max(1u, u16(sh, 4));
            const unsigned size = u16(sh, 14);
            disk.add(t,
                     {static_cast<int>(byteAt(sh, 0)), static_cast<int>(byteAt(sh, 1)),
                      static_cast<int>(byteAt(sh, 2)), static_cast<int>(byteAt(sh, 8)), f.read(base + pos + 16, size)},
                     byteAt(sh, 3));
            pos += 16 + size;
        }
    }
    return disk;
}

// Every disk of the file, one after another.
void d88Image(const ImageFile& f, const fs::path& scratch, DiskImage& image) {
    std::vector<std::string> kinds;
    std::uint64_t at = 0;
    for (int n = 1; at < f.size(); ++n) {
        std::uint64_t diskBytes = 0;
        int tracks = 0;
        const std::string header = f.read(at, D88HeaderBytes);
        if (!d88Header(header, f.size() - at, diskBytes, tracks)) {
            // openDiskImage() has already accepted this header, so a refusal of the first disk
            // means that the file is shorter than the disk it declares. Later on, a refusal only
            // ends the list.
            if (n == 1) truncated(f, "D88", u32(header, D88DiskSizeAt));
            image.notes.push_back("bytes " + std::to_string(at) + " to " + std::to_string(f.size()) +
                                  ": no D88 disk (left alone)");
            break;
        }
        const std::string label = entryName(std::string_view(header).substr(0, 17));
        // The number in the file name keeps the disks apart; the volumes of earlier disks still
        // point into their own files.
        kinds.push_back(rebuildFloppy(f, d88Sectors(f, at, diskBytes, tracks), "D88", label,
                                      scratch / ("d88-" + std::to_string(n) + ".raw"), image));
        at += diskBytes;
    }
    image.kind = kinds.front();
    if (kinds.size() == 1) return;
    image.kind = "D88 holding " + std::to_string(kinds.size()) + " disks";
    // rebuildFloppy() adds exactly one volume or throws, so volumes and kinds run in step.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        image.volumes[i].where = "disk " + std::to_string(i + 1) + ", " + kinds[i];
}

void nfdImage(const ImageFile& f, const fs::path& scratch, DiskImage& image) {
    const std::string header = f.read(0, NfdHeaderBytes);
    if (header.size() < NfdHeaderBytes) truncated(f, "NFD", NfdHeaderBytes);
    const std::uint64_t headBytes = u32(header, NhdHeaderSizeAt);
    if (headBytes < NfdHeaderBytes) throw ImageError(f.name() + ": NFD image whose header is too short");
    if (byteAt(header, NfdHeadsAt) == 1)
        throw ImageError(f.name() + ": a one-sided NFD image: not read yet (PC-98 DOS disks have two sides)");
    SectorDisk disk;
    // Sector data lies end to end after the header in the order of the table. The position of a
    // sector is therefore the sum of the sizes before it, and an unused entry (0xFF) must not
    // advance it.
    std::uint64_t pos = headBytes;
    for (int t = 0; t < NfdTracks; ++t) {
        for (int k = 0; k < NfdSectorsPerTrack; ++k) {
            const std::string_view id =
                std::string_view(header).substr(NfdSectorTableAt + 16u * static_cast<unsigned>(t * NfdSectorsPerTrack + k), 16);
            if (byteAt(id, 0) == 0xFF) continue;
            const unsigned size = 128u << std::min(byteAt(id, 3), 5u);
            if (pos + size > f.size()) truncated(f, "NFD", pos + size);
            disk.add(t,
                     {static_cast<int>(byteAt(id, 0)), static_cast<int>(byteAt(id, 1)), static_cast<int>(byteAt(id, 2)),
                      static_cast<int>(byteAt(id, 6)), f.read(pos, size)},
                     byteAt(id, 3));
            pos += size;
        }
    }
    image.kind = rebuildFloppy(f, disk, "T98-Next NFD", entryName(std::string_view(header).substr(0x10, 0x40)),
                  scratch / "nfd.raw", image);
}

// The DIM media byte: sectors of a track and their size, cylinders.
struct DimMedia {
    unsigned code, sectors, size, cylinders;
};
// 2HD, 2HS, 2HC, 2HDE, 2HQ.
constexpr DimMedia DimMedias[] = {
    {0x00, 8, 1024, 77}, {0x01, 9, 1024, 80}, {0x02, 15, 512, 80}, {0x03, 9, 1024, 80}, {0x09, 18, 512, 80},
};

bool dimHeader(std::string_view h) {
    return h.size() >= DimHeaderBytes && h.substr(DimSignatureAt, DimSignature.size()) == DimSignature;
}

void dimImage(const ImageFile& f, const fs::path& scratch, DiskImage& image) {
    const std::string header = f.read(0, DimHeaderBytes);
    const unsigned code = byteAt(header, 0);
    const auto media = std::find_if(std::begin(DimMedias), std::end(DimMedias),
                                    [code](const DimMedia& m) { return m.code == code; });
    if (media == std::end(DimMedias)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", code);
        throw ImageError(f.name() + ": a DIM image of media type " + hex + ": not read yet");
    }
    const int tracks = static_cast<int>(media->cylinders * 2);
    const std::uint64_t trackBytes = std::uint64_t{media->sectors} * media->size;
    // Tracks marked absent are left out of the file, unless it holds them all.
    const bool allStored = f.size() == DimHeaderBytes + trackBytes * static_cast<unsigned>(tracks);
    SectorDisk disk;
    std::uint64_t pos = DimHeaderBytes;
    for (int t = 0; t < tracks; ++t) {
        const bool present = byteAt(header, 1 + static_cast<std::size_t>(t)) != 0;
        // An absent track takes no room in the file unless all are stored; in that case pos must
        // still step over it.
        if (!present && !allStored) continue;
        if (pos + trackBytes > f.size()) truncated(f, "DIM", pos + trackBytes);
        // A track marked absent is not added even when its bytes are there, so rebuildFloppy()
        // writes zeros for it and lists its sectors as missing.
        if (present) {
            const std::string bytes = f.read(pos, trackBytes);
            for (unsigned r = 1; r <= media->sectors; ++r)
                disk.add(t, {t / 2, t % 2, static_cast<int>(r), 0, bytes.substr((r - 1) * media->size, media->size)}, 0);
        }
        pos += trackBytes;
    }
    // The media byte, not the tracks read, gives the layout.
    disk.lastTrack = std::max(disk.lastTrack, tracks - 1);
    disk.perTrack = static_cast<int>(media->sectors);
    // add() was given size code 0 above, which counts as 128 bytes. The tally is replaced, or the
    // rebuilt disk would get 128-byte sectors.
    disk.sizes = {{media->size, 1}};
    image.kind = rebuildFloppy(f, disk, "DIM", "", scratch / "dim.raw", image);
}

}  // namespace

std::uint64_t BootSector::firstDataSector() const {
    // Root entries take 32 bytes each, rounded up to whole sectors: 192 entries in 1024-byte
    // sectors need 6. With 1 reserved sector and two FATs of 2, data begins at sector 11. The
    // sector size must not be 0.
    const std::uint64_t rootSectors = (std::uint64_t{rootEntries} * 32 + bytesPerSector - 1) / bytesPerSector;
    return reservedSectors + std::uint64_t{fatCount} * sectorsPerFat + rootSectors;
}

std::optional<BootSector> readBootSector(std::string_view s, bool requireJump) {
    // 0x28 bytes reach to the end of the last field read, the 32-bit one at 0x24.
    if (s.size() < 0x28) return std::nullopt;
    if (requireJump && byteAt(s, 0) != 0xEB && byteAt(s, 0) != 0xE9) return std::nullopt;
    BootSector b;
    b.bytesPerSector = u16(s, 0x0B);
    b.sectorsPerCluster = byteAt(s, 0x0D);
    b.reservedSectors = u16(s, 0x0E);
    b.fatCount = byteAt(s, 0x10);
    b.rootEntries = u16(s, 0x11);
    // A 16-bit count of 0 means that the number is in the 32-bit field; the FAT size below works
    // the same way.
    b.totalSectors = u16(s, 0x13) != 0 ? u16(s, 0x13) : u32(s, 0x20);
    b.sectorsPerFat = u16(s, 0x16) != 0 ? u16(s, 0x16) : u32(s, 0x24);
    b.sectorsPerTrack = u16(s, 0x18);
    b.heads = u16(s, 0x1A);
    const unsigned media = byteAt(s, 0x15);
    const unsigned spc = b.sectorsPerCluster;
    // spc & (spc - 1) is 0 only for a power of two: 8 & 7 is 0, but 6 & 5 is 4. The sector size is
    // tested here because firstDataSector() divides by it.
    if (!isSectorSize(b.bytesPerSector) || spc == 0 || spc > 128 || (spc & (spc - 1)) != 0) return std::nullopt;
    if (b.reservedSectors == 0 || b.fatCount == 0 || b.fatCount > 2 || b.sectorsPerFat == 0) return std::nullopt;
    if (media < 0xF0 || (media > 0xF0 && media < 0xF8)) return std::nullopt;
    // At least one sector must be left for data after the reserved sectors, the FATs and the root
    // directory.
    if (b.totalSectors <= b.firstDataSector()) return std::nullopt;
    return b;
}

std::string readImageBytes(const fs::path& file, std::uint64_t offset, std::size_t size) {
    // The file is opened anew for each call, and the result is shorter than `size` when the file
    // ends first.
    UniqueFd fd;
    if (const int err = sys::openFile(file, OpenFlags::Read, fd))
        throw ImageError(file.string() + ": " + std::strerror(err));
    return readBytes(fd, offset, size, file.string());
}

DiskImage openDiskImage(const fs::path& path, const fs::path& scratch, const std::string& name) {
    const ImageFile f(path, name);
    const std::string head = f.read(0, 4096);
    DiskImage image;
    // Formats with a magic come first. The raw image is tried last, as it has no header of its own
    // and is known only by its boot sector.
    if (const auto b = nhdHeader(head)) {
        blockImage(f, *b, "T98-Next NHD", image);
        return image;
    }
    if (head.substr(0, NfdMagic.size() + 1) == std::string(NfdMagic) + '\0') {
        nfdImage(f, scratch, image);
        return image;
    }
    if (head.substr(0, NfdR1Magic.size()) == NfdR1Magic)
        throw ImageError(f.name() + ": an NFD r1 image: not read yet (T98-Next can save it as NFD r0, or as a raw "
                         ".hdm image)");
    std::uint64_t diskBytes = 0;
    int tracks = 0;
    // The second try ignores the file's size, so a cut-off D88 is reported as truncated and not as
    // an unknown format.
    if (d88Header(head, f.size(), diskBytes, tracks) ||
        (d88Header(head, std::numeric_limits<std::uint64_t>::max(), diskBytes, tracks) && diskBytes > f.size())) {
        d88Image(f, scratch, image);
        return image;
    }
    if (dimHeader(head)) {
        dimImage(f, scratch, image);
        return image;
    }
    if (const auto b = anexHeader(head)) {
        // Both Anex86 kinds share one header layout here; only the geometry tells them apart.
        blockImage(f, *b, looksLikeFloppy(*b) ? "Anex86 FDI" : "Anex86 HDI", image);
        return image;
    }
    if (const auto boot = readBootSector(head)) {
        image.raw = path;
        // The cylinders are worked out for display only: 1232 sectors over 2 heads of 8 give 77.
        // The two guards keep a boot sector with no heads or no sectors per track from dividing by
        // zero.
        image.kind = "raw FAT image, " + floppyName(boot->bytes()) + " (" +
                     geometry(boot->heads == 0 ? 0 : boot->totalSectors / (boot->heads * std::max(1u, boot->sectorsPerTrack)),
                              boot->heads, boot->sectorsPerTrack, boot->bytesPerSector) +
                     ")";
        floppyVolume(f, 0, f.size(), image);
        return image;
    }
    throw ImageError(f.name() +
                     ": not a disk image this program knows: expected a FAT volume (a raw .hdm/.tfd/.xdf/.img "
                     "image), an Anex86 .fdi/.hdi, T98-Next .nhd/.nfd, D88 or DIM header");
}

}  // namespace mabu::disks
