#include "platform/desktop/scaled_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mabu::desktop {
namespace {

constexpr std::uint8_t kWhite = Frame::kTextColours + 7;

struct Output {
    Output(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xABCDEFu) {}
    OutputPixels view() { return {pixels.data(), width, height, width}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int width, height;
    std::vector<std::uint32_t> pixels;
};

Frame blackFrame() {
    Frame frame;
    frame.rgb[Frame::kTextColours + 7] = 0xFFFFFF;
    return frame;
}

// One white pixel at a time on a 1366x768 full screen (1.92x, blown up and
// stepped down): each shows as a solid core at most 3 pixels across each
// way, carrying the same light as every other, so lines of text keep one
// even weight and stay sharp.
TEST(PlatformScaledPicture, SharpBilinearKeepsEveryPixelSolidAndEven) {
    const Letterbox box = placePicture(1366, 768, {}, true);
    ASSERT_FALSE(box.whole());
    ScaledPicture picture(box, 1366, 768);
    Output out(1366, 768);
    Frame frame = blackFrame();
    picture.draw(frame, FrameRect{0, 0, kScreenWidth, kScreenHeight}, out.view());
    const double area = (box.width / 640.0) * (box.height / 400.0);
    const auto probe = [&](int x, int y) {
        frame.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = kWhite;
        const OutputRect r = picture.draw(frame, FrameRect{x, y, 1, 1}, out.view());
        EXPECT_LE(r.width, 3) << x << "," << y;
        EXPECT_LE(r.height, 3) << x << "," << y;
        double light = 0;
        bool solid = false;
        for (int oy = r.y; oy < r.y + r.height; ++oy)
            for (int ox = r.x; ox < r.x + r.width; ++ox) {
                const std::uint32_t p = out.at(ox, oy);
                light += (p & 0xFF) / 255.0;
                solid = solid || p == 0xFFFFFFu;
            }
        EXPECT_TRUE(solid) << x << "," << y;
        EXPECT_NEAR(light, area, 0.5) << x << "," << y;
        frame.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = 0;
        picture.draw(frame, FrameRect{x, y, 1, 1}, out.view());
    };
    for (int x = 0; x < kScreenWidth; ++x) probe(x, 200);
    for (int y = 0; y < kScreenHeight; ++y) probe(320, y);
    // The picture fills the height, centred; the bars are left as they were.
    EXPECT_EQ(out.at(67, 400), 0xABCDEFu);
    EXPECT_EQ(out.at(68, 0), 0u);
    EXPECT_EQ(out.at(68 + 1228, 767), 0u);
    EXPECT_EQ(out.at(68 + 1229, 767), 0xABCDEFu);
}

// A whole factor copies each pixel into a square block, nothing blended.
TEST(PlatformScaledPicture, WholeFactorIsPlainBlocks) {
    const Letterbox box = placePicture(1920, 1080, {}, false);
    ASSERT_TRUE(box.whole());
    ASSERT_EQ(box.scale, 2);
    ScaledPicture picture(box, 1920, 1080);
    Output out(1920, 1080);
    Frame frame = blackFrame();
    for (std::size_t i = 0; i < frame.pixels.size(); i += 3) frame.pixels[i] = kWhite;
    picture.draw(frame, FrameRect{0, 0, kScreenWidth, kScreenHeight}, out.view());
    for (int y = 0; y < kScreenHeight; y += 7)
        for (int x = 0; x < kScreenWidth; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(out.at(box.x + 2 * x + k % 2, box.y + 2 * y + k / 2), frame.at(x, y)) << x << "," << y;
}

// A part drawn alone gives the same pixels as the whole frame drawn again.
TEST(PlatformScaledPicture, APartMatchesTheWhole) {
    const Letterbox box = placePicture(1366, 768, {}, true);
    ScaledPicture picture(box, 1366, 768);
    Frame frame = blackFrame();
    Output parts(1366, 768), whole(1366, 768);
    picture.draw(frame, FrameRect{0, 0, kScreenWidth, kScreenHeight}, parts.view());
    for (int y = 100; y < 140; ++y)
        for (int x = 200; x < 300; ++x)
            if ((x * 7 + y * 3) % 5 < 2) frame.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = kWhite;
    picture.draw(frame, FrameRect{200, 100, 100, 40}, parts.view());
    picture.draw(frame, FrameRect{0, 0, kScreenWidth, kScreenHeight}, whole.view());
    EXPECT_EQ(parts.pixels, whole.pixels);
}

}  // namespace
}  // namespace mabu::desktop
