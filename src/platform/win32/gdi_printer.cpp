#include "platform/win32/gdi_printer.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>

#include "platform/print_job_name.h"
#include "platform/win32/gdi_job.h"
#include "platform/win32/wide_text.h"

namespace mabu::win32 {
namespace {

constexpr std::size_t kMessageLine = 78;

std::optional<std::wstring> defaultPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return std::nullopt;
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return std::nullopt;
    name.resize(wcslen(name.c_str()));
    return name;
}

// The pages to the printer as one spooler document; false when any step
// is refused (the document is then withdrawn).
bool spool(const std::wstring& printer, const std::wstring& title, const std::vector<PrintPage>& pages,
           const std::wstring& fontFace) {
    HDC dc = CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr);
    if (!dc) return false;
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    bool ok = StartDocW(dc, &doc) > 0;
    for (std::size_t i = 0; ok && i < pages.size(); ++i)
        ok = StartPage(dc) > 0 && drawPage(dc, pages[i], fontFace) && EndPage(dc) > 0;
    if (ok)
        ok = EndDoc(dc) > 0;
    else
        AbortDoc(dc);
    DeleteDC(dc);
    return ok;
}

// Writes the bytes to a new file in the folder; its name, or nullopt with
// the system's error code.
std::optional<std::string> writeJobFile(const std::filesystem::path& folder, std::string_view jobName,
                                        std::string_view bytes, DWORD& error) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string name =
            keptJobName(jobName, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, attempt);
        const std::wstring path = (folder / name).wstring();
        // CREATE_NEW: a second print in the same second never overwrites the first.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS) continue;
            return std::nullopt;
        }
        bool ok = true;
        for (std::string_view rest = bytes; ok && !rest.empty();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 20));
            ok = WriteFile(file, rest.data(), chunk, &written, nullptr) && written > 0;
            rest.remove_prefix(written);
        }
        if (!ok) error = GetLastError();
        if (!CloseHandle(file) && ok) {
            ok = false;
            error = GetLastError();
        }
        if (ok) return name;
        DeleteFileW(path.c_str());
        return std::nullopt;
    }
    error = ERROR_FILE_EXISTS;
    return std::nullopt;
}

// Takes a new, empty file of that name (CREATE_NEW): false when it exists
// or cannot be made, the system's error code in error.
bool reserveFile(const std::wstring& path, DWORD& error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    CloseHandle(file);
    return true;
}

// One page into an enhanced metafile of A4's frame, the screen its
// reference device, drawn as a printer's page is.
bool drawMetafile(const std::wstring& path, const PrintPage& page, const std::wstring& title,
                  const std::wstring& fontFace) {
    const RECT a4{0, 0, 21000, 29700};  // hundredths of a millimetre
    // The program's name and the picture's title, each ended by a NUL,
    // then one more.
    std::wstring description = L"まねきのはこ";
    description += L'\0';
    description += title;
    description += L'\0';
    HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), &a4, description.c_str());
    if (!dc) return false;
    const bool drawn = drawPage(dc, page, fontFace);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return false;
    DeleteEnhMetaFile(emf);  // the handle; the file stays
    return drawn;
}

// Each page into a metafile of its own in the folder (made when missing),
// named after the job and the time as a kept job is; the first page's
// name, or nullopt (no file left behind).
std::optional<std::string> writeMetafiles(const std::filesystem::path& folder, std::string_view jobName,
                                          const std::vector<PrintPage>& pages, const std::wstring& fontFace) {
    // A drive's root refuses to be made even where it is there.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) && !CreateDirectoryW(folder.wstring().c_str(), nullptr))
        return std::nullopt;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const auto name = [&](int attempt, std::size_t page) {
        return keptPageName(jobName, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, attempt,
                            static_cast<int>(page));
    };
    const std::wstring title = toWide(printJobFileName(jobName));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // Every page's name is taken before any is drawn: a second print
        // in the same second never overwrites the first.
        std::vector<std::wstring> paths;
        DWORD error = 0;
        bool taken = true;
        for (std::size_t page = 1; taken && page <= pages.size(); ++page) {
            const std::wstring path = (folder / name(attempt, page)).wstring();
            taken = reserveFile(path, error);
            if (taken) paths.push_back(path);
        }
        bool drawn = taken;
        for (std::size_t i = 0; drawn && i < pages.size(); ++i)
            drawn = drawMetafile(paths[i], pages[i],
                                 title + L" " + std::to_wstring(i + 1) + L"/" + std::to_wstring(pages.size()), fontFace);
        if (drawn) return name(attempt, 1);
        for (const std::wstring& path : paths) DeleteFileW(path.c_str());
        if (taken || error != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    std::wstring text = (ec ? folder : absolute.lexically_normal()).wstring();
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return toUtf8(text);
}

// Where the metafiles went: the one page's file, or the pattern of the
// pages' names as dir takes it.
std::string metafileNote(const std::filesystem::path& folder, std::string firstPage, std::size_t pages) {
    if (pages == 1) return keptJobNote("印刷をEMF", shownFolder(folder), firstPage);
    const std::string ending = "-p1.emf";
    firstPage.replace(firstPage.size() - ending.size(), ending.size(), "-p*.emf");
    return keptJobNote("印刷をEMF " + std::to_string(pages) + "頁", shownFolder(folder), firstPage);
}

}  // namespace

std::string keptJobName(std::string_view jobName, int year, int month, int day, int hour, int minute, int second,
                        int attempt) {
    return keptPrintStem(jobName, year, month, day, hour, minute, second, attempt) + ".txt";
}

std::string keptPageName(std::string_view jobName, int year, int month, int day, int hour, int minute, int second,
                         int attempt, int page) {
    return keptPrintStem(jobName, year, month, day, hour, minute, second, attempt) + "-p" + std::to_string(page) +
           ".emf";
}

std::string keptJobNote(const std::string& lead, const std::string& folderUtf8, const std::string& fileName) {
    std::wstring folder = toWide(folderUtf8);
    bool cut = false;
    const auto note = [&] {
        return lead + " " + (cut ? "…" : "") + toUtf8(folder) + "\\" + fileName + " に保存しました";
    };
    while (sjisLength(note()) > kMessageLine && !folder.empty()) {
        folder.erase(0, IS_HIGH_SURROGATE(folder[0]) && folder.size() > 1 ? 2 : 1);
        cut = true;
    }
    return note();
}

GdiPrinter::GdiPrinter(GdiPrintOptions options) : options_(std::move(options)) {
    // The shipped font for this process only: nothing is installed for
    // the user.
    if (!options_.fontFile.empty())
        fontLoaded_ = AddFontResourceExW(options_.fontFile.wstring().c_str(), FR_PRIVATE, nullptr) > 0;
    fontFace_ = fontLoaded_ ? L"IPAGothic" : L"MS Gothic";
}

GdiPrinter::~GdiPrinter() {
    if (fontLoaded_) RemoveFontResourceExW(options_.fontFile.wstring().c_str(), FR_PRIVATE, nullptr);
}

PrintResult GdiPrinter::print(std::string_view jobName, std::string_view bytes) {
    std::string failure;
    if (options_.metafiles) {
        std::vector<PrintPage> pages = layOutJob(bytes);
        if (pages.empty()) pages.emplace_back();  // a job with nothing on it: one blank sheet
        if (const auto first = writeMetafiles(*options_.metafiles, jobName, pages, fontFace_))
            return {true, metafileNote(*options_.metafiles, *first, pages.size())};
        failure = "EMFにできなかったため";
    } else if (const auto printer = options_.printer ? options_.printer : defaultPrinter()) {
        if (spool(*printer, toWide(printJobFileName(jobName)), layOutJob(bytes), fontFace_)) {
            std::string note = "印刷をプリンタに送りました（" + toUtf8(*printer) + "）";
            if (sjisLength(note) > kMessageLine) note = "印刷をプリンタに送りました";
            return {true, note};
        }
        failure = "プリンタが失敗したため";
    }
    DWORD error = 0;
    if (const auto file = writeJobFile(options_.folder, jobName, bytes, error)) {
        const std::string folder = shownFolder(options_.folder);
        if (failure.empty()) return {true, keptJobNote("印刷をファイル", folder, *file)};
        return {false, keptJobNote(failure, folder, *file)};
    }
    const std::string reason = systemMessage(error);
    if (failure.empty()) return {false, "印刷を保存できませんでした（" + reason + "）"};
    return {false, failure + "、保存もできませんでした（" + reason + "）"};
}

}  // namespace mabu::win32
