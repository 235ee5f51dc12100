/*
 * Turns a Shift-JIS print job into positioned UTF-16 runs, then paints those runs with GDI.
 * layOutJob converts each character by itself and records its width in twips; drawPage hands text
 * and widths together to ExtTextOutW. The two share no state but the pages, so a layout can be
 * drawn on more than one device context.
 */
#include "platform/win32/gdi_job.h"

#include <windows.h>

namespace mabu::win32 {
namespace {

std::wstring wideCharacter(std::string_view sjis) {
    wchar_t out[4];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis.data(), static_cast<int>(sjis.size()), out, 4);
    return n > 0 ? std::wstring(out, static_cast<std::size_t>(n)) : std::wstring(L"?");
}

}  // namespace

std::vector<PrintPage> layOutJob(std::string_view sjisJob) {
    std::vector<PrintPage> pages;
    for (const JobPage& jobPage : jobPages(sjisJob)) {
        PrintPage& page = pages.emplace_back();
        for (const PageRun& pageRun : jobPage) {
            PrintRun& run = page.emplace_back();
            run.row = pageRun.row;
            run.column = pageRun.column;
            for (const std::string& sjis : pageRun.characters) {
                run.text += wideCharacter(sjis);
                // One byte takes one cell, two bytes take two, so the width follows the Shift-JIS
                // length even where the text became "?".
                run.advances.push_back(static_cast<int>(sjis.size()) * kCellTwips);
                run.advances.resize(run.text.size(), 0);  // a surrogate pair's second half
            }
        }
    }
    return pages;
}

bool drawPage(HDC__* dc, const PrintPage& page, const std::wstring& fontFace) {
    const int saved = SaveDC(dc);
    if (saved == 0) return false;
    // Logical units of a twip; the origin at the paper's corner, not at
    // the printable area's (a metafile has no offset).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 72 * kTwipsPerPoint, 72 * kTwipsPerPoint, nullptr);
    // 1440 logical units span one inch of device pixels: at 600 dpi, 720 units cover 300 pixels.
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
    // The negative height asks for the em size, not the taller cell height.
    HFONT font = CreateFontW(-kFontTwips, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             fontFace.c_str());
    bool ok = font != nullptr;
    if (ok) {
        SelectObject(dc, font);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // A refused run makes the result false, but later runs are still drawn.
        for (const PrintRun& run : page) {
            // The advances keep every character in its cells, whatever the
            // font's own widths.
            ok = ExtTextOutW(dc, run.x(), run.baseline(), 0, nullptr, run.text.data(),
                             static_cast<UINT>(run.text.size()), run.advances.data()) &&
                 ok;
        }
    }
    // Restoring first deselects the font, which GDI cannot delete while it is selected.
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
    return ok;
}

}  // namespace mabu::win32
