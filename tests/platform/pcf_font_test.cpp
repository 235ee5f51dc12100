#include "platform/pcf_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/test_machine.h"

namespace mabu {
namespace {

// A glyph as drawn: '#' lit, one string per row from the top.
struct TestGlyph {
    int left;
    int ascent;
    std::vector<std::string> picture;
};

// How the font file lays out its numbers and bitmaps.
struct Layout {
    bool msbByteFirst;
    bool msbBitFirst;
    bool compressedMetrics;
    int padLog;   // rows padded to 1 << padLog bytes
    int unitLog;  // stored in units of 1 << unitLog bytes
};

class PcfWriter {
public:
    explicit PcfWriter(Layout l) : l_(l) {}

    std::uint32_t format(bool compressed = false) const {
        return (compressed ? 0x100u : 0u) | (l_.msbByteFirst ? 4u : 0u) | (l_.msbBitFirst ? 8u : 0u) |
               static_cast<std::uint32_t>(l_.padLog) | static_cast<std::uint32_t>(l_.unitLog) << 4;
    }
    void le32(std::string& out, std::uint32_t v) const {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    }
    void num(std::string& out, std::uint32_t v, int bytes) const {
        for (int i = 0; i < bytes; ++i) {
            const int shift = l_.msbByteFirst ? 8 * (bytes - 1 - i) : 8 * i;
            out += static_cast<char>(v >> shift & 0xFF);
        }
    }

    // Byte-1 range [row, row], byte-2 range [first, first + slots.size() - 1];
    // slots give the glyph index of each code, -1 for none.
    std::string font(const std::vector<TestGlyph>& glyphs, int row, int first, const std::vector<int>& slots) const {
        std::string metrics, bitmaps, encodings;
        const bool compressed = l_.compressedMetrics;
        le32(metrics, format(compressed));
        num(metrics, static_cast<std::uint32_t>(glyphs.size()), compressed ? 2 : 4);
        for (const TestGlyph& g : glyphs) {
            const int width = static_cast<int>(g.picture[0].size());
            const int descent = static_cast<int>(g.picture.size()) - g.ascent;
            for (int v : {g.left, g.left + width, width, g.ascent, descent}) {
                if (compressed) metrics += static_cast<char>(v + 0x80);
                else num(metrics, static_cast<std::uint32_t>(v), 2);
            }
            if (!compressed) num(metrics, 0, 2);
        }

        std::string data;
        std::vector<std::uint32_t> offsets;
        const std::size_t pad = std::size_t{1} << l_.padLog, unit = std::size_t{1} << l_.unitLog;
        for (const TestGlyph& g : glyphs) {
            offsets.push_back(static_cast<std::uint32_t>(data.size()));
            const std::size_t rowBytes = (g.picture[0].size() + 8 * pad - 1) / (8 * pad) * pad;
            std::string bits;  // most significant bit first, in bit order
            for (const std::string& line : g.picture) {
                std::string row(rowBytes, '\0');
                for (std::size_t x = 0; x < line.size(); ++x)
                    if (line[x] == '#') row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
                bits += row;
            }
            for (char& c : bits) {
                if (l_.msbBitFirst) continue;
                unsigned char b = static_cast<unsigned char>(c), r = 0;
                for (int i = 0; i < 8; ++i) r = static_cast<unsigned char>(r | ((b >> i & 1) << (7 - i)));
                c = static_cast<char>(r);
            }
            if (l_.msbByteFirst != l_.msbBitFirst)
                for (std::size_t k = 0; k + unit <= bits.size(); k += unit)
                    std::reverse(bits.begin() + static_cast<std::ptrdiff_t>(k),
                                 bits.begin() + static_cast<std::ptrdiff_t>(k + unit));
            data += bits;
        }
        le32(bitmaps, format());
        num(bitmaps, static_cast<std::uint32_t>(glyphs.size()), 4);
        for (std::uint32_t o : offsets) num(bitmaps, o, 4);
        for (int i = 0; i < 4; ++i) num(bitmaps, static_cast<std::uint32_t>(data.size()), 4);
        bitmaps += data;

        le32(encodings, format());
        for (int v : {first, first + static_cast<int>(slots.size()) - 1, row, row, 0})
            num(encodings, static_cast<std::uint32_t>(v), 2);
        for (int s : slots) num(encodings, static_cast<std::uint32_t>(s) & 0xFFFF, 2);

        std::string out("\1fcp");
        le32(out, 3);
        std::uint32_t at = 8 + 3 * 16;
        const std::pair<std::uint32_t, const std::string*> tables[] = {{4, &metrics}, {8, &bitmaps}, {32, &encodings}};
        for (const auto& [type, body] : tables) {
            le32(out, type);
            le32(out, type == 4 ? format(compressed) : format());
            le32(out, static_cast<std::uint32_t>(body->size()));
            le32(out, at);
            at += static_cast<std::uint32_t>(body->size());
        }
        for (const auto& t : tables) out += *t.second;
        return out;
    }

private:
    Layout l_;
};

// What the glyph should give: its pixels placed in the 16 rows, the
// baseline 14 rows below the top.
GlyphRows placed(const TestGlyph& g) {
    GlyphRows rows{};
    for (std::size_t y = 0; y < g.picture.size(); ++y) {
        const int row = 14 - g.ascent + static_cast<int>(y);
        for (std::size_t x = 0; x < g.picture[y].size(); ++x) {
            const int column = g.left + static_cast<int>(x);
            if (g.picture[y][x] == '#' && row >= 0 && row < 16 && column >= 0 && column < 16)
                rows[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(0x8000 >> column);
        }
    }
    return rows;
}

std::span<const unsigned char> view(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

const std::vector<TestGlyph> kGlyphs = {
    // Wider than a byte, from the cell's left edge.
    {0, 14, {"#........#", ".#......#.", "..######..", "##########"}},
    // Taller than the cell at the top and set in by three pixels.
    {3, 15, {"#.#", ".#.", "#.#"}},
    // Starts left of the cell.
    {-2, 2, {"####", "#..#"}},
};

class PcfFontLayouts : public testing::TestWithParam<Layout> {};

TEST_P(PcfFontLayouts, GlyphsOfEachCodeInEveryByteAndBitOrder) {
    const std::string bytes = PcfWriter(GetParam()).font(kGlyphs, 0x24, 0x21, {0, -1, 1, 2});
    const PcfFont font(view(bytes));
    GlyphRows rows{};
    const std::pair<unsigned, int> codes[] = {{0x2421, 0}, {0x2423, 1}, {0x2424, 2}};
    for (const auto& [code, glyph] : codes) {
        ASSERT_TRUE(font.glyph(code, rows)) << std::hex << code;
        EXPECT_EQ(rows, placed(kGlyphs[static_cast<std::size_t>(glyph)])) << std::hex << code;
    }
    // A code in the table without a glyph, and codes outside it.
    for (unsigned none : {0x2422u, 0x2420u, 0x2425u, 0x2321u, 0x21u, 0x12421u})
        EXPECT_FALSE(font.glyph(none, rows)) << std::hex << none;
}

INSTANTIATE_TEST_SUITE_P(Formats, PcfFontLayouts,
                         testing::Values(Layout{true, true, true, 1, 0},    // as the Shinonome fonts
                                         Layout{false, false, false, 0, 0},  // all least significant first
                                         Layout{true, false, false, 2, 1},   // 2-byte units swapped
                                         Layout{false, true, true, 2, 2}));  // 4-byte units swapped

TEST(PcfFont, TruncatedOrForeignBytesAreRefused) {
    const std::string bytes = PcfWriter({true, true, true, 1, 0}).font(kGlyphs, 0, 0x41, {0, 1, 2});
    // The code table is last: every shorter prefix lacks some of it.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(PcfFont(view(bytes).first(n)), std::runtime_error) << n;
    std::string foreign = bytes;
    foreign[1] = 'F';
    EXPECT_THROW(PcfFont{view(foreign)}, std::runtime_error);
    const PcfFont font(view(bytes));
    GlyphRows rows{};
    EXPECT_TRUE(font.glyph(0x42, rows));
    EXPECT_EQ(rows, placed(kGlyphs[1]));
}

// The installed fonts give, bit for bit, the glyphs the program showed when
// they were read with FreeType: a checksum over every code of both fonts.
TEST(PcfFont, InstalledFontsGiveTheKnownGlyphs) {
    const Fonts& f = test::fonts();
    std::uint64_t hash = 1469598103934665603ull;
    const auto add = [&](const GlyphRows* g) {
        for (int i = 0; i < 16; ++i) {
            hash = (hash ^ (g ? (*g)[static_cast<std::size_t>(i)] : 0x1FFFFu)) * 1099511628211ull;
            if (!g) break;
        }
    };
    for (unsigned c = 0; c < 256; ++c) add(f.halfWidth(static_cast<std::uint8_t>(c)));
    for (unsigned row = 0x21; row <= 0x7E; ++row)
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) add(f.fullWidth(static_cast<std::uint16_t>(row << 8 | cell)));
    EXPECT_EQ(hash, 8919833552849768369ull);
}

}  // namespace
}  // namespace mabu
