#pragma once
// A household folder for one fuzzing process, in memory where the system
// has a memory file system, with the year area of 1993 made once.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/fatal_error.h"
#include "store/file_io.h"
#include "store/year_area.h"

namespace mabu::fuzz {

struct SilentPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

class FuzzHousehold {
public:
    FuzzHousehold() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = std::string(base) + "/mabu-fuzz-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = name;
        SilentPrompt prompt;
        ensureYearDataArea(root_, 93, true, prompt, WriteFault{});
    }
    ~FuzzHousehold() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FuzzHousehold(const FuzzHousehold&) = delete;
    FuzzHousehold& operator=(const FuzzHousehold&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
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
