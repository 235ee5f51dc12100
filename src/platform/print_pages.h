#pragma once
// A print job laid out on paper as the old printer put it there: the grid
// it is set on, and where its characters fall, page by page. Each system's
// printing (the Linux PDF job, Windows' GDI pages) sets them its own way.
#include <string>
#include <string_view>
#include <vector>

namespace mabu {

// A4, in points: 80 half-width cells of 6 pt centred; lines 14 pt apart,
// as many as fit between margins of 42 pt at the top and the bottom; a
// 12 pt font.
namespace print_grid {
constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
constexpr int kColumns = 80;
constexpr double kCell = 6.0, kFontSize = 12.0, kLinePitch = 14.0;
constexpr double kLeft = (kPageWidth - kColumns * kCell) / 2, kTop = 42.0;
constexpr int kLinesPerPage = static_cast<int>((kPageHeight - 2 * kTop) / kLinePitch);
}  // namespace print_grid

// Characters set from one cell on: what came between two moves of the
// head or the paper (CR, LF, FF or a full page).
struct PageRun {
    int row = 0;                          // 0-based line on the page
    int column = 0;                       // 0-based half-width cell of the first character
    std::vector<std::string> characters;  // Shift_JIS, each as many cells wide as it has bytes
    bool operator==(const PageRun&) const = default;
};
using JobPage = std::vector<PageRun>;

// CR goes back to the start of the line, LF to the next line (the column
// kept), FF to the next page, a full page goes on to the next as paper
// would; a form feed at the very end closes the last page without opening
// another. Other control bytes are not printed.
std::vector<JobPage> jobPages(std::string_view sjisJob);

}  // namespace mabu
