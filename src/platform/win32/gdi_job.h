#pragma once
// A print job laid out on paper as the old printer put it there, for GDI:
// the pages and grid of print_pages.h, in a fixed-pitch Japanese font.
// Coordinates are in twentieths of a point from the paper's top left.
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_pages.h"

struct HDC__;  // windows.h's HDC, kept out of the callers' sight

namespace mabu::win32 {

constexpr int kTwipsPerPoint = 20;
// The grid's measures to the nearest twip.
constexpr int twips(double points) { return static_cast<int>(points * kTwipsPerPoint + 0.5); }
constexpr int kCellTwips = twips(print_grid::kCell);
constexpr int kFontTwips = twips(print_grid::kFontSize);
constexpr int kPitchTwips = twips(print_grid::kLinePitch);
constexpr int kLeftTwips = twips(print_grid::kLeft);
constexpr int kTopTwips = twips(print_grid::kTop);
constexpr int kLinesPerPage = print_grid::kLinesPerPage;

// A run of the job's pages (print_pages.h) in UTF-16.
struct PrintRun {
    int row = 0;     // 0-based line on the page
    int column = 0;  // 0-based half-width cell
    std::wstring text;
    std::vector<int> advances;  // per UTF-16 unit: its cells' width, in twips
    int x() const { return kLeftTwips + column * kCellTwips; }
    int baseline() const { return kTopTwips + kFontTwips + row * kPitchTwips; }
};
using PrintPage = std::vector<PrintRun>;

// The job's pages (jobPages); a character Windows' code page 932 has no
// form for prints as "?".
std::vector<PrintPage> layOutJob(std::string_view sjisJob);

// Draws one page on a printer's (or a metafile's) device context in the
// fixed-pitch font of that face, already installed or loaded. False when
// GDI refuses.
bool drawPage(HDC__* dc, const PrintPage& page, const std::wstring& fontFace);

}  // namespace mabu::win32
