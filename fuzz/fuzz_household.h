#pragma once
// A household folder for one fuzzing process, in memory where the system
// has a memory file system, with the year area of 1993 made once.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/fatal_error.h"
#include "store/files/file_io.h"
#include "store/household/year_area.h"
#include "support/temp_folder.h"

namespace mabu::fuzz {

struct SilentPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

class FuzzHousehold {
public:
    FuzzHousehold() : folder_(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") {
        SilentPrompt prompt;
        ensureYearDataArea(root(), 93, true, prompt, WriteFault{});
    }

    const std::filesystem::path& root() const { return folder_.path(); }

private:
    test::TempFolder folder_;
};

// The one folder of this process; removed at exit.
inline FuzzHousehold& household() {
    static FuzzHousehold h;
    return h;
}

inline void writeBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A finding that no sanitizer would see: stop so that libFuzzer keeps the input.
inline void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace mabu::fuzz
