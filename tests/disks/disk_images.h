#pragma once
// Disk images built by the tests themselves: FAT volumes made with mformat
// at PC-98 geometries (the 2HD one given a PC-98-like boot sector by hand),
// filled with mcopy, and wrapped as the containers old tools wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/dos_household.h"
#include "support/run_program.h"

namespace mabu::test {

namespace fs = std::filesystem;

inline ProgramRun tool(const std::string& name, std::vector<std::string> args) {
    ProgramCall call;
    call.binary = fs::path("/usr/bin") / name;
    call.args = std::move(args);
    call.env["MTOOLS_SKIP_CHECK"] = "1";
    call.env["MTOOLSRC"] = "/dev/null";
    const ProgramRun run = runProgram(call);
    EXPECT_EQ(run.status, 0) << name << ": " << run.out << run.err;
    return run;
}

inline void put16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A PC-98 2HD volume: 77 cylinders, 2 heads, 8 sectors of 1024 bytes. The
// boot sector is made PC-98-like by hand: NEC's OEM name, media FE, no PC
// signature.
inline std::string pc98Floppy(const fs::path& work) {
    fs::create_directories(work);
    const fs::path file = work / "2hd.vol";
    tool("mformat", {"-C", "-i", file.string(), "-t", "77", "-h", "2", "-s", "8", "-S", "3", "-M", "1024", "-r", "6",
                     "-c", "1", "::"});
    std::string bytes = readBytes(file);
    bytes.replace(3, 8, "NEC 2.00");
    bytes[0x15] = static_cast<char>(0xFE);
    bytes[0x26] = 0;  // no extended boot record
    bytes[0x3FE] = bytes[0x3FF] = 0;
    for (int fat = 0; fat < 2; ++fat) bytes[1024 + fat * 2 * 1024] = static_cast<char>(0xFE);
    writeBytes(file, bytes);
    return file.string();
}

// A hard-disk partition's volume of `sectors` 512-byte sectors.
inline std::string hardDiskVolume(const fs::path& work, const std::string& name, unsigned sectors) {
    const fs::path file = work / name;
    tool("mformat", {"-C", "-i", file.string(), "-T", std::to_string(sectors), "-h", "8", "-s", "17", "::"});
    return file.string();
}

// Copies the household folder in, upper-cased, as \KAKEIBO (or `as`).
inline void fillVolume(const std::string& volume, const fs::path& household, const fs::path& work,
                       const std::string& as = "KAKEIBO") {
    const fs::path dos = work / ("dos-" + as);
    fs::remove_all(dos);
    copyUpperCased(household, dos / as);
    tool("mcopy", {"-i", volume, "-s", "-m", (dos / as).string(), "::/"});
}

// Anex86 header: header size, data size, sector size, sectors, heads, cylinders.
inline std::string anexImage(const std::string& data, unsigned type, unsigned sectorSize, unsigned sectors,
                             unsigned heads, unsigned cylinders) {
    std::string header(4096, '\0');
    put32(header, 4, type);
    put32(header, 8, 4096);
    put32(header, 12, static_cast<std::uint32_t>(data.size()));
    put32(header, 16, sectorSize);
    put32(header, 20, sectors);
    put32(header, 24, heads);
    put32(header, 28, cylinders);
    return header + data;
}

inline std::string nhdImage(const std::string& data, unsigned sectorSize, unsigned sectors, unsigned heads,
                            unsigned cylinders) {
    std::string header(512, '\0');
    header.replace(0, 14, "T98HDDIMAGE.R0");
    put32(header, 0x110, 512);
    put32(header, 0x114, cylinders);
    put16(header, 0x118, heads);
    put16(header, 0x11A, sectors);
    put16(header, 0x11C, sectorSize);
    return header + data;
}

// The forms of a D88 header: the usual 164 track entries, unused ones 0;
// the older 160 entries; unused entries holding the disk's size.
enum class D88Form { Usual, OldHeader, UnusedAtEnd };

// A raw 2HD volume as D88: 154 tracks of 8 sectors of 1024 bytes, each with
// its 16-byte header; `bad` sectors (by their place in the raw volume) get
// status 0xB0, `missing` ones are left out of their track. The sectors of
// a track are written in the order 1, 3, 5, 7, 2, 4, 6, 8, as an
// interleaved copy keeps them.
inline std::string d88Image(const std::string& raw, std::vector<int> bad = {}, std::vector<int> missing = {},
                            D88Form form = D88Form::Usual) {
    const std::size_t headerBytes = form == D88Form::OldHeader ? 0x2A0 : 0x2B0;
    std::string header(headerBytes, '\0');
    header.replace(0, 7, "KAKEIBO");
    header[0x1B] = 0x20;
    std::string body;
    for (int track = 0; track < 154; ++track) {
        put32(header, 0x20 + 4 * track, static_cast<std::uint32_t>(headerBytes + body.size()));
        int present = 0;
        for (int r = 1; r <= 8; ++r) present += std::count(missing.begin(), missing.end(), track * 8 + r - 1) == 0;
        for (int r : {1, 3, 5, 7, 2, 4, 6, 8}) {
            const int index = track * 8 + r - 1;
            if (std::count(missing.begin(), missing.end(), index)) continue;
            std::string s(16, '\0');
            s[0] = static_cast<char>(track / 2);
            s[1] = static_cast<char>(track % 2);
            s[2] = static_cast<char>(r);
            s[3] = 3;
            put16(s, 4, static_cast<unsigned>(present));
            s[8] = std::count(bad.begin(), bad.end(), index) ? static_cast<char>(0xB0) : 0;
            put16(s, 14, 1024);
            body += s + raw.substr(static_cast<std::size_t>(index) * 1024, 1024);
        }
    }
    const auto size = static_cast<std::uint32_t>(headerBytes + body.size());
    put32(header, 0x1C, size);
    if (form == D88Form::UnusedAtEnd)
        for (int track = 154; track < 164; ++track) put32(header, 0x20 + 4 * track, size);
    return header + body;
}

// A raw 2HD volume as T98-Next NFD r0: the fixed table of 163 tracks of 26
// sector ids (C, H, R, N, MFM, DDAM, status, ...; C = FF for none), then the
// sectors' bytes in the table's order. `bad` sectors get status 0xE0.
inline std::string nfdImage(const std::string& raw, std::vector<int> bad = {}) {
    constexpr std::size_t Header = 0x120 + 163 * 26 * 16 + 0x10;
    std::string header(Header, '\0');
    header.replace(0, 14, "T98FDDIMAGE.R0");
    header.replace(0x10, 7, "KAKEIBO");
    put32(header, 0x110, static_cast<std::uint32_t>(Header));
    header[0x115] = 2;
    std::string body;
    for (int track = 0; track < 163; ++track)
        for (int k = 0; k < 26; ++k) {
            char* id = header.data() + 0x120 + (track * 26 + k) * 16;
            if (track >= 154 || k >= 8) {
                id[0] = static_cast<char>(0xFF);
                continue;
            }
            const int r = k + 1, index = track * 8 + k;
            id[0] = static_cast<char>(track / 2);
            id[1] = static_cast<char>(track % 2);
            id[2] = static_cast<char>(r);
            id[3] = 3;
            id[4] = 1;
            id[6] = std::count(bad.begin(), bad.end(), index) ? static_cast<char>(0xE0) : 0;
            id[10] = static_cast<char>(0x90);
            body += raw.substr(static_cast<std::size_t>(index) * 1024, 1024);
        }
    return header + body;
}

// A raw 2HD volume as DIM: the media byte (0, 2HD), a flag for each track
// present, the signature, then the tracks present one after another.
inline std::string dimImage(const std::string& raw, std::vector<int> absentTracks = {}) {
    std::string header(0x100, '\0');
    std::string body;
    for (int track = 0; track < 154; ++track) {
        if (std::count(absentTracks.begin(), absentTracks.end(), track)) continue;
        header[1 + static_cast<std::size_t>(track)] = 1;
        body += raw.substr(static_cast<std::size_t>(track) * 8 * 1024, 8 * 1024);
    }
    header.replace(0xAB, 13, "DIFC HEADER  ");
    return header + body;
}

// The boot sector's layout of a volume's FAT12, to damage it by hand.
struct Fat12 {
    std::size_t fatAt = 0, fatBytes = 0, fats = 0, rootAt = 0, rootBytes = 0;
    explicit Fat12(const std::string& volume) {
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(volume[i]); };
        const std::size_t sector = at(0x0B) | at(0x0C) << 8;
        fatAt = (at(0x0E) | at(0x0F) << 8) * sector;
        fats = at(0x10);
        fatBytes = (at(0x16) | at(0x17) << 8) * sector;
        rootAt = fatAt + fats * fatBytes;
        rootBytes = (at(0x11) | at(0x12) << 8) * 32u;
    }
    // Sets cluster `c`'s entry in every copy of the FAT.
    void set(std::string& volume, unsigned c, unsigned value) const {
        for (std::size_t f = 0; f < fats; ++f) {
            const std::size_t i = fatAt + f * fatBytes + c * 3 / 2;
            auto lo = static_cast<unsigned char>(volume[i]), hi = static_cast<unsigned char>(volume[i + 1]);
            if (c % 2 == 0) {
                lo = static_cast<unsigned char>(value & 0xFF);
                hi = static_cast<unsigned char>((hi & 0xF0) | (value >> 8 & 0x0F));
            } else {
                lo = static_cast<unsigned char>((lo & 0x0F) | (value & 0x0F) << 4);
                hi = static_cast<unsigned char>(value >> 4 & 0xFF);
            }
            volume[i] = static_cast<char>(lo);
            volume[i + 1] = static_cast<char>(hi);
        }
    }
    // Gives the root entry named `from` (11 bytes, "KAKEIBO    ") the bytes `to`.
    void renameInRoot(std::string& volume, const std::string& from, const std::string& to) const {
        for (std::size_t e = rootAt; e < rootAt + rootBytes; e += 32)
            if (volume.compare(e, 11, from) == 0) {
                volume.replace(e, 11, to);
                return;
            }
        ADD_FAILURE() << "no root entry " << from;
    }
};

// The clusters mtools gives for `path` on the volume file.
inline std::vector<unsigned> clustersOf(const std::string& volume, const std::string& path) {
    const std::string out = tool("mshowfat", {"-i", volume, "::" + path}).out;
    std::vector<unsigned> clusters;
    for (std::size_t at = out.find(" <"); at != std::string::npos; at = out.find('<', at + 1)) {
        const std::size_t dash = out.find_first_of("->", at + 2);
        const unsigned first = static_cast<unsigned>(std::stoul(out.substr(at + 2)));
        const unsigned last = out[dash] == '-' ? static_cast<unsigned>(std::stoul(out.substr(dash + 1))) : first;
        for (unsigned c = first; c <= last; ++c) clusters.push_back(c);
        at = out.find('>', at);
    }
    return clusters;
}

// A PC-98 hard disk of 512-byte sectors, 8 heads, 17 sectors a track:
// cylinder 0 holds the IPL and the partition table (when `table`), the
// volumes follow from cylinder 1, each on whole cylinders.
inline std::string pc98HardDisk(const std::vector<std::string>& volumes, bool table, unsigned& cylinders) {
    constexpr std::size_t Cylinder = 8 * 17 * 512;
    std::string disk(Cylinder, '\0');
    disk[0x1FE] = 0x55;
    disk[0x1FF] = static_cast<char>(0xAA);
    int i = 0;
    for (const std::string& v : volumes) {
        const std::size_t start = disk.size() / Cylinder;
        std::string padded = v;
        padded.resize((v.size() + Cylinder - 1) / Cylinder * Cylinder, '\0');
        const std::size_t end = start + padded.size() / Cylinder - 1;
        if (table) {
            std::string e(32, '\0');
            e[0] = static_cast<char>(0xA0);
            e[1] = static_cast<char>(0xA1);
            put16(e, 10, static_cast<unsigned>(start));
            put16(e, 14, static_cast<unsigned>(end));
            e.replace(16, 16, "MS-DOS 5.00     ");
            disk.replace(512 + 32 * static_cast<std::size_t>(i), 32, e);
        }
        disk += padded;
        ++i;
    }
    cylinders = static_cast<unsigned>(disk.size() / Cylinder);
    return disk;
}

}  // namespace mabu::test
