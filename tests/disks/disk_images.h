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

// A raw 2HD volume as D88: 154 tracks of 8 sectors of 1024 bytes, each with
// its 16-byte header; `bad` sectors (by their place in the raw volume) get
// status 0xB0, `missing` ones are left out of their track.
inline std::string d88Image(const std::string& raw, std::vector<int> bad = {}, std::vector<int> missing = {}) {
    std::string header(0x2B0, '\0');
    header.replace(0, 7, "KAKEIBO");
    header[0x1B] = 0x20;
    std::string body;
    for (int track = 0; track < 154; ++track) {
        put32(header, 0x20 + 4 * track, static_cast<std::uint32_t>(0x2B0 + body.size()));
        int present = 0;
        for (int r = 1; r <= 8; ++r) present += std::count(missing.begin(), missing.end(), track * 8 + r - 1) == 0;
        for (int r = 1; r <= 8; ++r) {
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
    put32(header, 0x1C, static_cast<std::uint32_t>(0x2B0 + body.size()));
    return header + body;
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
