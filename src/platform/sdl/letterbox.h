#pragma once
// Where the 640x400 screen sits in a window: a whole scale factor, centred,
// so every pixel stays a sharp square block.

namespace mabu::sdl {

struct Letterbox {
    int scale = 1;
    int x = 0;  // top-left corner of the picture, in output pixels
    int y = 0;
};

// The largest whole scale that fits the output (at least 1), centred.
Letterbox fitWhole(int outputWidth, int outputHeight);

// The starting window scale: 2, or 1 when twice the size does not fit the
// usable desktop area.
int startScale(int usableWidth, int usableHeight);

}  // namespace mabu::sdl
