#pragma once
// Start-up marks for the side-by-side measurement in bench/: when the
// environment variable MABU_FRAME_MARKS names a file, the steady-clock time
// (nanoseconds) when the window is open is appended to it as "mapped N",
// of the first frame shown as "shown N", and of the frame on screen when the
// program first waits for a key as "ready N". Nothing happens without the
// variable.
#include <string>

namespace mabu::sdl {

class FrameMarks {
public:
    FrameMarks();
    void mapped() { write("mapped"); }
    // A frame has just been presented; newPicture is false for a repaint.
    void presented(bool newPicture);
    // The program waits for a key with the picture up to date.
    void waiting();

private:
    static long long now();
    void write(const char* what, long long ns = now());
    std::string file_;
    long long lastShown_ = 0;
    bool shown_ = false;
    bool ready_ = false;
};

}  // namespace mabu::sdl
