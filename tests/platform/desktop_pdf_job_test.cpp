#include "platform/desktop/pdf_job.h"
#include "platform/desktop/pdf_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <tuple>
#include <algorithm>
#include <regex>
#include <sstream>
#include <vector>

#include "base/encoding.h"

namespace mabu::desktop {
namespace {

namespace fs = std::filesystem;

// pdftotext's output for a PDF (with the given option); nullopt when it
// cannot be run.
std::optional<std::string> pdftotext(const std::string& pdf, const std::string& option) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return std::nullopt;
    // Process number and random number together keep test programs running side by side out of
    // each other's folders.
    const fs::path dir = fs::temp_directory_path() /
                         ("mabu-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before pdftotext opens it.
    std::ofstream(dir / "job.pdf", std::ios::binary) << pdf;
    const std::string command = "pdftotext " + option + " '" + (dir / "job.pdf").string() + "' '" +
                                (dir / "job.txt").string() + "' 2> /dev/null";
    // Stays empty if pdftotext fails; the folder is removed either way.
    std::optional<std::string> text;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(dir / "job.txt", std::ios::binary);
        text = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(dir);
    return text;
}
std::optional<std::string> textOf(const std::string& pdf) { return pdftotext(pdf, "-layout"); }

struct Word {
    int page;
    std::string text;
    double x, y;
};

// The words pdftotext finds, with their page and left edge.
std::vector<Word> wordsOf(const std::string& bbox) {
    std::vector<Word> words;
    int page = 0;
    std::istringstream in(bbox);
    // Groups 1 and 2 are the left and top edges in points, group 3 the text. One match is taken
    // per line, as pdftotext writes each word on its own line.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (std::string line; std::getline(in, line);) {
        // The count starts at 0 and rises at each page tag, so words on the first page get 1.
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word)) words.push_back({page, m[3], std::stod(m[1]), std::stod(m[2])});
    }
    return words;
}

std::string lines(int count) {
    std::string job;
    for (int i = 1; i <= count; ++i) job += "line " + std::to_string(i) + "\r\n";
    return job;
}

// pdftotext ends each page with a form feed, so counting them counts pages.
int pages(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\f')); }

TEST(PlatformPdfJob, JapaneseTextOnTheGridOnePagePerFormFeed) {
    const std::string job = sjis("  日付　　科目\r\n  0501 給与       250000\r\n\f") +
                            sjis("【  １２月度分　メモ  】\r\n 12/ 1  ％\r\n\f");
    const auto pdf = jobAsPdf(job, "detail-93-05");
    ASSERT_TRUE(pdf) << "a Japanese font is needed (fonts-ipafont-gothic)";
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
    const auto bbox = pdftotext(*pdf, "-bbox");
    ASSERT_TRUE(bbox) << "pdftotext is needed (poppler-utils)";
    // Cells of 6 pt, 80 of them centred on A4; a double-byte character
    // takes two cells. Each word: page, text, first cell (0-based), line.
    const double left = (595.28 - 480) / 2;
    struct Expected {
        int page;
        const char* text;
        int cell, line;
    };
    const Expected expected[] = {
        {1, "日付", 2, 0}, {1, "科目", 10, 0}, {1, "0501", 2, 1}, {1, "給与", 7, 1}, {1, "250000", 18, 1},
        {2, "【", 0, 0},   {2, "１２月度分", 4, 0}, {2, "メモ", 16, 0}, {2, "】", 22, 0},
        {2, "12/", 1, 1},  {2, "1", 5, 1},      {2, "％", 8, 1},
    };
    std::vector<Word> words = wordsOf(*bbox);
    // Puts the words in reading order, by page, then height, then left edge, because they are
    // matched with the expected list by index.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::tie(a.page, a.y, a.x) < std::tie(b.page, b.y, b.x);
    });
    // Must stop the test on a mismatch, as the loop below uses the same index for both lists.
    ASSERT_EQ(words.size(), std::size(expected)) << *bbox;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(words[i].page, e.page) << e.text;
        EXPECT_EQ(words[i].text, e.text);
        // The margin is 57.64 pt, so cell 10 starts at 117.64.
        EXPECT_NEAR(words[i].x, left + 6 * e.cell, 0.01) << e.text;
        // Heights are measured from the first word of the same page, index 0 or 5, since five
        // words stand on page 1. Lines are 14 pt apart.
        EXPECT_NEAR(words[i].y - words[e.page == 1 ? 0 : 5].y, 14 * e.line, 0.01) << e.text;
    }
    // Looks for a third page tag. With only one page the second search fails, npos + 1 wraps to 0
    // and the first tag is found again, so that fails too.
    EXPECT_EQ(bbox->find("<page ", bbox->find("<page ", bbox->find("<page ") + 1) + 1), std::string::npos)
        << "two pages, none blank after the closing form feed";
}

TEST(PlatformPdfJob, AFullPageGoesOnToTheNextWithoutABlankOne) {
    struct Case {
        int lines;
        int pages;
    };
    // 54 lines fill an A4 page at this pitch.
    for (const Case c : {Case{1, 1}, Case{54, 1}, Case{55, 2}, Case{108, 2}, Case{120, 3}}) {
        // At 54 and 108 lines the form feed comes just after a full page and must not add another;
        // 120 is 54 + 54 + 12, three pages.
        const auto pdf = jobAsPdf(lines(c.lines) + "\f", "t");
        ASSERT_TRUE(pdf);
        const auto text = textOf(*pdf);
        ASSERT_TRUE(text) << "pdftotext is needed (poppler-utils)";
        EXPECT_EQ(pages(*text), c.pages) << c.lines << " lines";
        EXPECT_NE(text->find("line " + std::to_string(c.lines) + "\n"), std::string::npos) << c.lines;
    }
}

}  // namespace
}  // namespace mabu::desktop

namespace mabu::desktop {
namespace {

// The window program reaches the PDF job through its module, loaded at the
// first print from ../lib/<arch>/mabu, seen from the program's folder (here
// the test program's).
TEST(PlatformPdfModule, TheLoadedJobIsTheSamePdf) {
    const std::string job = sjis("  日付　　科目\r\n\f");
    const auto loaded = jobAsPdfLoaded(job, "detail-93-05");
    ASSERT_TRUE(loaded) << "mabu-pdf.so is missing from build/lib/<arch>/mabu";
    const auto direct = jobAsPdf(job, "detail-93-05");
    ASSERT_TRUE(direct);
    // The extracted text is compared, not the bytes of the two files.
    EXPECT_EQ(pdftotext(*loaded, "-layout"), pdftotext(*direct, "-layout"));
}

}  // namespace
}  // namespace mabu::desktop
