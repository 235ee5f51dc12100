#pragma once
// Where the 640x400 screen sits in a window or on a full screen, and how
// large a window to open. A whole factor keeps every pixel a sharp square
// block; where the output is larger than the largest whole factor that
// fits, the picture fills it with the aspect kept, drawn sharp-bilinear
// (see scaled_picture.h) so text stays even.

namespace mabu::desktop {

// How the user asked the picture to be scaled (mabu --scale).
struct ScaleChoice {
    enum class Mode { Automatic, Whole, Fit };
    Mode mode = Mode::Automatic;
    int factor = 0;  // the window's factor for Whole, at least 1
};

struct Letterbox {
    int scale = 1;  // the whole factor pixels are first blown up by
    int x = 0;      // top-left corner of the picture, in output pixels
    int y = 0;
    int width = 0;  // the picture's size in output pixels: scale x 640 by
    int height = 0; // scale x 400 when sharp, else smaller (a linear step down)

    bool whole() const;
};

// The largest whole scale that fits the output (at least 1), centred.
Letterbox fitWhole(int outputWidth, int outputHeight);

// The output filled with the aspect kept, centred. Whole when the size is
// a whole factor, else blown up by the next whole factor and then stepped
// down. Never smaller than 1x: a smaller output shows the top left.
Letterbox fillOutput(int outputWidth, int outputHeight);

// The picture for an output of that many pixels. Automatic: the largest
// whole factor in a window where that is 2 or more, else (and always on a
// full screen) filled. Whole: always a whole factor. Fit: always filled.
Letterbox placePicture(int outputWidth, int outputHeight, ScaleChoice choice, bool fullScreen);

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The whole factor a window asked at `asked` opens at: the largest up to it
// whose window fits the usable area, at least 1; the one asked where the
// area is not known (0 x 0).
int fittingFactor(int usableWidth, int usableHeight, int asked);

// The window to open on a usable desktop area of that size (in the
// desktop's own units). Automatic: the largest whole factor that fits, or
// where only 1x fits but the area is larger, as large as fits. Whole: the
// factor asked for, lowered to fittingFactor. Fit: as large as fits.
WindowSize startWindowSize(int usableWidth, int usableHeight, ScaleChoice choice);

}  // namespace mabu::desktop
