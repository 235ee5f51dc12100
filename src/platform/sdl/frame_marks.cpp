#include "platform/sdl/frame_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace mabu::sdl {

FrameMarks::FrameMarks() {
    if (const char* file = std::getenv("MABU_FRAME_MARKS")) file_ = file;
}

void FrameMarks::presented(bool waitingForKey) {
    if (file_.empty()) return;
    if (!shown_) {
        shown_ = true;
        write("shown");
    }
    if (waitingForKey && !ready_) {
        ready_ = true;
        write("ready");
    }
}

void FrameMarks::write(const char* what) {
    if (file_.empty()) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    if (std::FILE* f = std::fopen(file_.c_str(), "a")) {
        std::fprintf(f, "%s %lld\n", what, static_cast<long long>(ns));
        std::fclose(f);
    }
}

}  // namespace mabu::sdl
