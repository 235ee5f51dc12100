#include "platform/print_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace mabu {
namespace {

// A page as "[row:column chars, ...]", the characters between '|'.
std::string described(const std::vector<JobPage>& pages) {
    std::string out;
    for (const JobPage& page : pages) {
        out += '[';
        for (const PageRun& run : page) {
            if (&run != &page.front()) out += ", ";
            out += std::to_string(run.row) + ":" + std::to_string(run.column) + " ";
            for (const std::string& c : run.characters) out += (&c == &run.characters.front() ? "" : "|") + c;
        }
        out += ']';
    }
    return out;
}

TEST(PrintPages, TheHeadAndThePaperMoveAsThePrinterMovedThem) {
    const std::string full(53, '\n');  // with the line it starts on, a page of 54
    const struct {
        std::string job, pages;
    } cases[] = {
        {"", ""},
        {"ab\r\n\f", "[0:0 a|b]"},
        {"ab\r\n", "[0:0 a|b]"},                                   // no form feed: the page still comes out
        {"ab\rX\r\n", "[0:0 a|b, 0:0 X]"},                         // CR alone overprints
        {"abc\ndef\r\nxyz", "[0:0 a|b|c, 1:3 d|e|f, 2:0 x|y|z]"},  // LF alone keeps the column
        {"a\r\n\r\n  b\f", "[0:0 a, 2:0  | |b]"},
        {"a\fb\f", "[0:0 a][0:1 b]"},        // FF moves the paper, not the head
        {"a\r\f\fb\f", "[0:0 a][][0:0 b]"},  // a blank page between two form feeds
        {"\f", "[]"},
        {"a" + full + "\rz\r\nb\f", "[0:0 a, 53:0 z][0:0 b]"},  // a full page goes on at the next one's top
        {"a" + full + "\rz\r\n\f", "[0:0 a, 53:0 z]"},          // and its form feed opens no other
        {"a" + full + "\rz\r\n\f\f", "[0:0 a, 53:0 z][]"},
        {"a\tb\a\x7f\x01\033c", "[0:0 a|b|c]"},  // control bytes take no cell
        // 表 (its second byte a backslash), Ａ, half-width ｱ: a double-byte
        // character stays whole and takes two cells.
        {"\x95\x5c\x82\x60\xb1\nA", "[0:0 \x95\x5c|\x82\x60|\xb1, 1:5 A]"},
        {"a\x95", "[0:0 a|\x95]"},  // a lead byte at the very end is one byte
    };
    for (const auto& c : cases) EXPECT_EQ(described(jobPages(c.job)), c.pages) << c.pages;
}

}  // namespace
}  // namespace mabu
