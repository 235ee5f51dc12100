#pragma once
// A folder of a test's own under the system's temporary folder (or another
// one), made empty and unique, and removed with everything in it when the
// test is done.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace mabu::test {

class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        std::string name = (under / "mabu-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed under " + under.string());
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

}  // namespace mabu::test
