/*
 * Appends start-up times to a file, "shown" and "ready" at most once each, with two flags keeping
 * that order.
 */
#include "platform/sdl/frame_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace mabu::sdl {

FrameMarks::FrameMarks() {
    if (const char* file = std::getenv("MABU_FRAME_MARKS")) file_ = file;
}

long long FrameMarks::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameMarks::presented(bool newPicture) {
    if (file_.empty()) return;
    const long long t = now();
    // Repaints leave the time alone, so "ready" reports when the current picture first appeared,
    // not when the wait began.
    if (newPicture || !shown_) lastShown_ = t;
    if (!shown_) {
        shown_ = true;
        write("shown", t);
    }
}

void FrameMarks::waiting() {
    // Waits before the first frame do not count.
    if (ready_ || !shown_) return;
    ready_ = true;
    write("ready", lastShown_);
}

void FrameMarks::write(const char* what, long long ns) {
    if (file_.empty()) return;
    if (std::FILE* f = std::fopen(file_.c_str(), "a")) {
        std::fprintf(f, "%s %lld\n", what, ns);
        std::fclose(f);
    }
}

}  // namespace mabu::sdl
