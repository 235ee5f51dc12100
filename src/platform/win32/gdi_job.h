#pragma once
// A print job laid out on paper as the old printer put it there, for GDI:
// the grid and measures of the desktop PDF job (A4, 80 half-width cells of
// 6 pt centred, lines 14 pt apart, a 12 pt fixed-pitch Japanese font).
// Coordinates are in twentieths of a point from the paper's top left.
#include <string>
#include <string_view>
#include <vector>

struct HDC__;  // windows.h's HDC, kept out of the callers' sight

namespace mabu::win32 {

constexpr int kTwipsPerPoint = 20;
constexpr int kCellTwips = 6 * kTwipsPerPoint;
constexpr int kFontTwips = 12 * kTwipsPerPoint;
constexpr int kPitchTwips = 14 * kTwipsPerPoint;
constexpr int kLeftTwips = 1153;  // (595.28 pt - 80 cells) / 2
constexpr int kTopTwips = 42 * kTwipsPerPoint;
constexpr int kLinesPerPage = 54;  // within the top and bottom margins

// Text set from one cell on: what came between two line moves (CR, LF, FF
// or a full page).
struct PrintRun {
    int row = 0;     // 0-based line on the page
    int column = 0;  // 0-based half-width cell
    std::wstring text;
    std::vector<int> advances;  // per UTF-16 unit: its cells' width, in twips
    int x() const { return kLeftTwips + column * kCellTwips; }
    int baseline() const { return kTopTwips + kFontTwips + row * kPitchTwips; }
};
using PrintPage = std::vector<PrintRun>;

// CR goes back to the start of the line, LF to the next line, FF to the
// next page, a full page goes on to the next as paper would; a form feed
// at the very end closes the last page without opening another. Other
// control bytes are not printed; a character Windows' code page 932 has no
// form for prints as "?".
std::vector<PrintPage> layOutJob(std::string_view sjisJob);

// Draws one page on a printer's (or a metafile's) device context in the
// fixed-pitch font of that face, already installed or loaded. False when
// GDI refuses.
bool drawPage(HDC__* dc, const PrintPage& page, const std::wstring& fontFace);

}  // namespace mabu::win32
