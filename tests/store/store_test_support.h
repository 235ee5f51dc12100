#pragma once
// A throw-away household folder and byte helpers for the store tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/fatal_error.h"
#include "store/household/year_area.h"
#include "support/temp_folder.h"

namespace mabu::test {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Says yes to making a year's area, and shows nothing.
struct SilentPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

inline std::filesystem::path storeFixture(const std::string& name) {
    return std::filesystem::path(MABU_TEST_DATA) / "store" / name;
}

// The code of the FatalError that fn throws; fails the test if none.
template <typename Fn>
ErrorCode fatalCode(Fn&& fn) {
    try {
        fn();
    } catch (const FatalError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no FatalError thrown";
    return ErrorCode::IllegalFunctionCall;
}

}  // namespace mabu::test
