#include "platform/win32/gdi_job.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emf_text.h"

namespace mabu::win32 {
namespace {

using Drawn = DrawnText;

// Every text call a page records in an enhanced metafile, as it stands in
// the metafile's bytes.
std::vector<Drawn> drawnInMetafile(const PrintPage& page) {
    RECT a4{0, 0, 21000, 29700};  // hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &a4, L"test\0job\0");
    if (!dc) return {};
    const bool drawn = drawPage(dc, page, L"MS Gothic");
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    EXPECT_TRUE(drawn);
    std::vector<Drawn> out = textRecords(emf);
    DeleteEnhMetaFile(emf);
    return out;
}

int x(int column) { return kLeftTwips + column * kCellTwips; }
int y(int row) { return kTopTwips + kFontTwips + row * kPitchTwips; }

TEST(GdiJob, EveryLineAtItsCellsAndBaseline) {
    // 家計簿 (double-byte), half-width kana ｱ, a CR that overprints, a
    // blank line, the closing form feed.
    const std::string job = "\x89\xc6\x8c\x76\x95\xeb  1,234\r\n"
                            "\xb1X\rAB\r\n"
                            "\r\n"
                            "   end\r\n\f";
    const std::vector<PrintPage> pages = layOutJob(job);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Drawn> expected = {
        {x(0), y(0), L"家計簿  1,234"},
        {x(0), y(1), L"ｱX"},
        {x(0), y(1), L"AB"},
        {x(0), y(3), L"   end"},
    };
    EXPECT_EQ(drawnInMetafile(pages[0]), expected);
    // A double-byte character takes two cells, a half-width one one.
    EXPECT_EQ(pages[0][0].advances, (std::vector<int>{240, 240, 240, 120, 120, 120, 120, 120, 120, 120}));
}

TEST(GdiJob, ALineFeedAloneKeepsTheColumn) {
    // The paper moves up; the head stays where it is.
    const std::vector<PrintPage> pages = layOutJob("abc\ndef\r\nxyz");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Drawn> expected = {{x(0), y(0), L"abc"}, {x(3), y(1), L"def"}, {x(0), y(2), L"xyz"}};
    EXPECT_EQ(drawnInMetafile(pages[0]), expected);
}

TEST(GdiJob, PagesBreakAsPaperDoes) {
    const std::string full(kLinesPerPage, '\n');
    const struct {
        std::string job;
        std::size_t pages;
    } cases[] = {
        {"", 0},
        {"a\r\n\f", 1},
        {"a\r\n", 1},
        {"a\f\fb\f", 3},      // a blank page between two form feeds
        {"a" + full + "\f", 1},  // the page ran full: its form feed opens no other
        {"a" + full + "b\f", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(layOutJob(c.job).size(), c.pages) << c.job.size() << " bytes";
}

TEST(GdiJob, AFullPageGoesOnAtTheTopOfTheNext) {
    std::string job;
    for (int i = 0; i <= kLinesPerPage; ++i) job += "L" + std::to_string(i) + "\r\n";
    const std::vector<PrintPage> pages = layOutJob(job + "\f");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].back().row, kLinesPerPage - 1);
    const std::vector<Drawn> expected = {{x(0), y(0), L"L" + std::to_wstring(kLinesPerPage)}};
    EXPECT_EQ(drawnInMetafile(pages[1]), expected);
}

TEST(GdiJob, ControlBytesAreNotPrintedAndUnknownCodesShowAsQuestionMarks) {
    // A tab and a bell; 0x85 0x40 is in no row code page 932 maps.
    const std::vector<PrintPage> pages = layOutJob("a\tb\a\x85\x40z");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1u);
    EXPECT_EQ(pages[0][0].text, L"ab?z");
    EXPECT_EQ(pages[0][0].advances, (std::vector<int>{120, 120, 240, 120}));
}

}  // namespace
}  // namespace mabu::win32
