#include "platform/win32/gdi_job.h"

#include <windows.h>

#include "base/sjis.h"

namespace mabu::win32 {
namespace {

std::wstring wideCharacter(std::string_view sjis) {
    wchar_t out[4];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis.data(), static_cast<int>(sjis.size()), out, 4);
    return n > 0 ? std::wstring(out, static_cast<std::size_t>(n)) : std::wstring(L"?");
}

class PageSetter {
public:
    void character(std::string_view sjis) {
        page_ = Page::Used;
        const std::wstring wide = wideCharacter(sjis);
        if (run_.text.empty()) {
            run_.row = row_;
            run_.column = column_;
        }
        run_.text += wide;
        run_.advances.push_back(static_cast<int>(sjis.size()) * kCellTwips);
        run_.advances.resize(run_.text.size(), 0);  // a surrogate pair's second half
        column_ += static_cast<int>(sjis.size());
    }
    void carriageReturn() {
        flushRun();
        column_ = 0;
        page_ = Page::Used;
    }
    void lineFeed() {
        flushRun();
        page_ = Page::Used;
        if (++row_ >= kLinesPerPage) endPage(Page::Broken);
    }
    // Right after a page ran full the paper already stands at a new page.
    void formFeed() {
        if (page_ != Page::Broken) endPage(Page::Fresh);
        page_ = Page::Fresh;
    }
    std::vector<PrintPage> finish() {
        if (page_ == Page::Used) endPage(Page::Fresh);
        return std::move(pages_);
    }

private:
    // Fresh: nothing on it yet; Used: something is; Broken: fresh after
    // the last one ran full.
    enum class Page { Fresh, Used, Broken };

    void flushRun() {
        if (!run_.text.empty()) current_.push_back(std::move(run_));
        run_ = {};
    }
    void endPage(Page next) {
        flushRun();
        pages_.push_back(std::move(current_));
        current_ = {};
        row_ = 0;
        page_ = next;
    }

    std::vector<PrintPage> pages_;
    PrintPage current_;
    PrintRun run_;
    int column_ = 0, row_ = 0;
    Page page_ = Page::Fresh;
};

}  // namespace

std::vector<PrintPage> layOutJob(std::string_view sjisJob) {
    PageSetter pages;
    for (std::size_t i = 0; i < sjisJob.size();) {
        const std::size_t n = charLength(sjisJob, i);
        const unsigned char b = static_cast<unsigned char>(sjisJob[i]);
        if (b == '\r')
            pages.carriageReturn();
        else if (b == '\n')
            pages.lineFeed();
        else if (b == '\f')
            pages.formFeed();
        else if (b >= 0x20 && b != 0x7F)
            pages.character(sjisJob.substr(i, n));
        i += n;
    }
    return pages.finish();
}

bool drawPage(HDC__* dc, const PrintPage& page, const std::wstring& fontFace) {
    const int saved = SaveDC(dc);
    if (saved == 0) return false;
    // Logical units of a twip; the origin at the paper's corner, not at
    // the printable area's (a metafile has no offset).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 72 * kTwipsPerPoint, 72 * kTwipsPerPoint, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
    HFONT font = CreateFontW(-kFontTwips, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             fontFace.c_str());
    bool ok = font != nullptr;
    if (ok) {
        SelectObject(dc, font);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        for (const PrintRun& run : page) {
            // The advances keep every character in its cells, whatever the
            // font's own widths.
            ok = ExtTextOutW(dc, run.x(), run.baseline(), 0, nullptr, run.text.data(),
                             static_cast<UINT>(run.text.size()), run.advances.data()) &&
                 ok;
        }
    }
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
    return ok;
}

}  // namespace mabu::win32
