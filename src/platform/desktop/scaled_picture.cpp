/*
 * Scales the palette frame into 32-bit output pixels inside a letterbox. The constructor works out
 * once, for columns and for rows, which source pixels make up an output pixel and with what
 * weight; draw then uses these tables for the part of the frame it is given. outputOf turns that
 * part into an output rectangle, scaleRow makes a source row at output width, and draw copies one
 * such row or blends two. The row buffers are members, so draws on one object must not overlap.
 */
#include "platform/desktop/scaled_picture.h"

#include <algorithm>
#include <cstring>

namespace mabu::desktop {
namespace {

// a and b mixed, b weighing w out of 256; the channels two at a time.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned w) {
    const unsigned v = 256 - w;
    // Red and blue lie 8 bits apart, room enough for the products since v + w is 256. With w = 64,
    // channel values 200 and 100 give (200 * 192 + 100 * 64) >> 8 = 175.
    const std::uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
    const std::uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

}  // namespace

ScaledPicture::ScaledPicture(const Letterbox& box, int outputWidth, int outputHeight)
    : box_(box), outputWidth_(outputWidth), outputHeight_(outputHeight),
      across_(makeAxis(kScreenWidth, box.scale, box.width)),
      down_(makeAxis(kScreenHeight, box.scale, box.height)) {}

// For 640 pixels at scale 2 shown in 960, o = 0 lies wholly in source pixel 0, o = 1 blends 0 and
// 1 at weight 128, and o = 2 lies wholly in 1.
ScaledPicture::Axis ScaledPicture::makeAxis(int source, int scale, int size) {
    Axis axis;
    axis.taps.resize(static_cast<std::size_t>(size));
    axis.begin.assign(static_cast<std::size_t>(source), size);
    axis.end.assign(static_cast<std::size_t>(source), 0);
    const long long blown = static_cast<long long>(source) * scale;
    const long long twice = 2LL * size;
    for (int o = 0; o < size; ++o) {
        // The output pixel's centre in the blown-up picture, as a fraction
        // over twice the size; the picture is never smaller than the size.
        const long long at = std::max(0LL, (2LL * o + 1) * blown - size);
        const long long i = std::min(at / twice, blown - 1);
        const long long next = std::min(i + 1, blown - 1);
        Tap& t = axis.taps[static_cast<std::size_t>(o)];
        t.first = static_cast<std::uint16_t>(i / scale);
        t.second = static_cast<std::uint16_t>(next / scale);
        const auto w = static_cast<unsigned>(((at % twice) * 256 + size) / twice);
        if (t.second == t.first || w == 0) {
            t.second = t.first;
        } else if (w >= 256) {
            // Rounding can reach 256, which means the second pixel alone; weight stays 0 so that
            // it is copied, not blended.
            t.first = t.second;
        } else {
            t.weight = static_cast<std::uint16_t>(w);
        }
        for (std::uint16_t s : {t.first, t.second}) {
            axis.begin[s] = std::min(axis.begin[s], o);
            axis.end[s] = std::max(axis.end[s], o + 1);
        }
    }
    return axis;
}

// An output pixel blended from two source pixels counts for both, so the rectangle can take in
// output that also shows pixels outside the part. The part must lie inside the frame, as its
// corners index the spans directly.
OutputRect ScaledPicture::outputOf(const FrameRect& part) const {
    if (part.width <= 0 || part.height <= 0) return {};
    const int x0 = box_.x + across_.begin[static_cast<std::size_t>(part.x)];
    const int x1 = box_.x + across_.end[static_cast<std::size_t>(part.x + part.width - 1)];
    const int y0 = box_.y + down_.begin[static_cast<std::size_t>(part.y)];
    const int y1 = box_.y + down_.end[static_cast<std::size_t>(part.y + part.height - 1)];
    const int right = std::min(x1, outputWidth_), bottom = std::min(y1, outputHeight_);
    if (right <= x0 || bottom <= y0) return {};
    return {x0, y0, right - x0, bottom - y0};
}

void ScaledPicture::scaleRow(const Frame& frame, int row, int from, int to,
                             std::vector<std::uint32_t>& line) const {
    line.resize(static_cast<std::size_t>(to - from));
    const std::uint8_t* src = frame.pixels.data() + static_cast<std::ptrdiff_t>(row) * kScreenWidth;
    const Tap* taps = across_.taps.data();
    std::uint32_t* to_ = line.data();
    for (int o = from; o < to; ++o) {
        const Tap& t = taps[o];
        // Colours are looked up before mixing, as palette indexes cannot be averaged.
        const std::uint32_t a = frame.rgb[src[t.first]];
        *to_++ = t.weight == 0 ? a : blend(a, frame.rgb[src[t.second]], t.weight);
    }
}

OutputRect ScaledPicture::draw(const Frame& frame, const FrameRect& part, const OutputPixels& out) {
    const OutputRect r = outputOf(part);
    if (r.width == 0) return r;
    const int from = r.x - box_.x, to = from + r.width;
    // No source row is -1, so nothing scaled for an earlier frame or column range is reused.
    int upperRow = -1, lowerRow = -1;
    for (int y = r.y; y < r.y + r.height; ++y) {
        const Tap& t = down_.taps[static_cast<std::size_t>(y - box_.y)];
        // Going down, the lower row can become the next upper one; swapping the buffers saves
        // scaling it again.
        if (t.first == lowerRow) {
            std::swap(upper_, lower_);
            std::swap(upperRow, lowerRow);
        }
        if (t.first != upperRow) {
            scaleRow(frame, t.first, from, to, upper_);
            upperRow = t.first;
        }
        std::uint32_t* dest = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + r.x;
        if (t.weight == 0) {
            std::memcpy(dest, upper_.data(), upper_.size() * sizeof(std::uint32_t));
            continue;
        }
        if (t.second != lowerRow) {
            scaleRow(frame, t.second, from, to, lower_);
            lowerRow = t.second;
        }
        for (int x = 0; x < r.width; ++x)
            dest[x] = blend(upper_[static_cast<std::size_t>(x)], lower_[static_cast<std::size_t>(x)], t.weight);
    }
    return r;
}

}  // namespace mabu::desktop
