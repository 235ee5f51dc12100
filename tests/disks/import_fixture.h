#pragma once
// mabu-import run as a user runs it, on a household folder and a PC-98
// floppy made of it, in a private folder that is also its TMPDIR.
#include <gtest/gtest.h>

#include "disks/disk_images.h"
#include "support/temp_folder.h"

namespace mabu::test {

class DisksImport : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "its disk images are made with mtools, which Windows has not (images are Linux-only)";
#endif
        makeHousehold(source(), {93, 94});
        floppy = pc98Floppy(work());
        fillVolume(floppy, source(), work());
    }
    fs::path work() const { return folder.path(); }
    fs::path source() const { return work() / "source"; }
    fs::path household() const { return work() / "household"; }
    fs::path image(const std::string& name, const std::string& bytes) const {
        writeBytes(work() / name, bytes);
        return work() / name;
    }
    ProgramRun import(std::vector<std::string> args) const {
        ProgramCall call;
        call.binary = MABU_IMPORT_BIN;
        call.args = {"--household", household().string()};
        call.args.insert(call.args.end(), args.begin(), args.end());
        call.env["TMPDIR"] = work().string();
        return runProgram(call);
    }
    // The two-partition hard disk with the household on the second.
    std::string hardDisk(bool table, unsigned& cylinders) const {
        const std::string other = hardDiskVolume(work(), "p1.vol", 40 * 136);
        writeBytes(work() / "README.TXT", "not a household\r\n");
        tool("mcopy", {"-i", other, (work() / "README.TXT").string(), "::/README.TXT"});
        const std::string second = hardDiskVolume(work(), "p2.vol", 40 * 136);
        fillVolume(second, source(), work());
        return pc98HardDisk({readBytes(other), readBytes(second)}, table, cylinders);
    }
    void expectImported(const ProgramRun& run, const std::string& what) const {
        EXPECT_EQ(run.status, 0) << what << "\n" << run.out << run.err;
        EXPECT_EQ(snapshot(household()), snapshot(source())) << what << "\n" << run.out;
    }

    TempFolder folder;
    std::string floppy;
};

}  // namespace mabu::test
