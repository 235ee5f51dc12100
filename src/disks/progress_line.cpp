/*
 * Rewrites one terminal line by returning to its start, timed by a clock the caller may replace;
 * the first update only starts the count.
 */
#include "disks/progress_line.h"

namespace mabu::disks {

std::string mebibytes(std::uint64_t bytes) {
    // Whole tenths, rounded down: 13107200 bytes make 125, shown as "12.5 MiB".
    const std::uint64_t tenths = bytes * 10 / (1024 * 1024);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

ProgressLine::ProgressLine(std::ostream& out, std::string what, Clock now)
    : out_(out), what_(std::move(what)), now_(std::move(now)) {}

ProgressLine::~ProgressLine() {
    if (showing_) out_ << "\n" << std::flush;
}

void ProgressLine::update(std::uint64_t done, std::uint64_t total) {
    const auto t = now_();
    if (!started_) {
        started_ = true;
        start_ = t;
    }
    using std::chrono::milliseconds;
    if (t - start_ < std::chrono::seconds(1)) return;
    // A few times a second is enough for the eye, and the end always shows.
    if (showing_ && t - shown_ < milliseconds(200) && done < total) return;
    shown_ = t;
    showing_ = true;
    out_ << "\r  " << what_ << ": " << mebibytes(done);
    if (total > 0) out_ << " of " << mebibytes(total) << " (" << done * 100 / total << " %)";
    // The blanks cover what a slightly longer earlier text left behind.
    out_ << "   " << std::flush;
}

}  // namespace mabu::disks
