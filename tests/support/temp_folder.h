#pragma once
// A folder of a test's own under the system's temporary folder (or another
// one), made empty and unique, and removed with everything in it when the
// test is done.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/files.h"

namespace mabu::test {

class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        if (sys::makeTemporaryFolder(under / "mabu-test-XXXXXX", path_) != 0)
            throw std::runtime_error("cannot make a temporary folder under " + under.string());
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

}  // namespace mabu::test
