#pragma once
// The 640x400 frame drawn into a true-colour output (0x00RRGGBB words) at
// its letterbox: nearest-neighbour for a whole factor, sharp-bilinear
// otherwise. Sharp-bilinear blows each pixel up by the whole factor and
// then steps down linearly, so only the edges between source pixels are
// blended and every pixel keeps a solid core: text stays even and sharp.
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/desktop/letterbox.h"

namespace mabu::desktop {

// Where the output words are: pitch counts words from one row to the next.
struct OutputPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// A part of the output, in output pixels.
struct OutputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScaledPicture {
public:
    // For a picture placed in an output of that size.
    ScaledPicture(const Letterbox& box, int outputWidth, int outputHeight);

    const Letterbox& box() const { return box_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    // The output pixels a part of the frame shows in, clipped to the output.
    OutputRect outputOf(const FrameRect& part) const;
    // Draws that part of the frame; returns the output rectangle drawn.
    OutputRect draw(const Frame& frame, const FrameRect& part, const OutputPixels& out);

private:
    // One output line or column: the two source pixels it blends and the
    // second one's weight out of 256 (0 where both are the same).
    struct Tap {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        std::uint16_t weight = 0;
    };
    // Per axis: taps for each output pixel of the picture, and for each
    // source pixel the output span it reaches.
    struct Axis {
        std::vector<Tap> taps;
        std::vector<int> begin;
        std::vector<int> end;
    };
    static Axis makeAxis(int source, int scale, int size);
    // Fills line_ with the output columns [from, to) of a source row.
    void scaleRow(const Frame& frame, int row, int from, int to, std::vector<std::uint32_t>& line) const;

    Letterbox box_;
    int outputWidth_;
    int outputHeight_;
    Axis across_;
    Axis down_;
    std::vector<std::uint32_t> upper_;  // the scaled source rows blended
    std::vector<std::uint32_t> lower_;
};

}  // namespace mabu::desktop
