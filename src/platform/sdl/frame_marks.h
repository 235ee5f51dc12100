#pragma once
// Start-up marks for the side-by-side measurement in bench/: when the
// environment variable MABU_FRAME_MARKS names a file, the steady-clock time
// (nanoseconds) when the window is open is appended to it as "mapped N",
// of the first frame shown as "shown N", and of the first frame shown while
// the program waits for a key as "ready N". Nothing happens without the
// variable.
#include <string>

namespace mabu::sdl {

class FrameMarks {
public:
    FrameMarks();
    void mapped() { write("mapped"); }
    // A frame has just been presented.
    void presented(bool waitingForKey);

private:
    void write(const char* what);
    std::string file_;
    bool shown_ = false;
    bool ready_ = false;
};

}  // namespace mabu::sdl
