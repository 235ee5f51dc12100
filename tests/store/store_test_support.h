#pragma once
// A throw-away household folder and byte helpers for the store tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fatal_error.h"

namespace mabu::test {

class TempFolder {
public:
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "mabu-store-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
