#pragma once
// A line that shows how far a long read has come ("12.5 of 80.0 MiB"),
// rewritten in place on a terminal. Reads done within a second show
// nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace mabu::disks {

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    ProgressLine(std::ostream& out, std::string what, Clock now = std::chrono::steady_clock::now);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    // Ends the line when one was shown.
    ~ProgressLine();

    void update(std::uint64_t done, std::uint64_t total);

private:
    std::ostream& out_;
    std::string what_;
    Clock now_;
    std::chrono::steady_clock::time_point start_, shown_;
    bool started_ = false, showing_ = false;
};

// "12.5 MiB", as the progress line and the listings show sizes.
std::string mebibytes(std::uint64_t bytes);

}  // namespace mabu::disks
