#include "platform/win32/gdi_printer.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>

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

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    std::wstring text = (ec ? folder : absolute.lexically_normal()).wstring();
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return toUtf8(text);
}

}  // namespace

std::string keptJobName(std::string_view jobName, int year, int month, int day, int hour, int minute, int second,
                        int attempt) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    std::string name = "print-" + printJobFileName(jobName) + "-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".txt";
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
    if (const auto printer = options_.printer ? options_.printer : defaultPrinter()) {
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
