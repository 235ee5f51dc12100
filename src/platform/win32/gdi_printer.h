#pragma once
// Print jobs to the Windows default printer through the spooler (GDI), or
// to a file beside the household where there is no printer or it fails;
// or, when asked, drawn into enhanced metafiles instead of a printer.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace mabu::win32 {

struct GdiPrintOptions {
    std::filesystem::path folder = ".";   // where a job is kept without a printer
    std::optional<std::wstring> printer;  // nullopt: the user's default printer
    // The print font shipped with the program, loaded for this process
    // only; empty, or not loadable: the system's MS Gothic.
    std::filesystem::path fontFile;
    // Set: each page is drawn, as a printer gets it, into an enhanced
    // metafile of its own in this folder (made when missing), and no
    // printer is used: a print seen without paper.
    std::optional<std::filesystem::path> metafiles;
};

class GdiPrinter {
public:
    explicit GdiPrinter(GdiPrintOptions options = {});
    ~GdiPrinter();
    GdiPrinter(const GdiPrinter&) = delete;
    GdiPrinter& operator=(const GdiPrinter&) = delete;

    // The job is the exact Shift-JIS bytes: a printer (or a metafile) gets
    // them laid out as the desktop PDF job is, a file gets them unchanged.
    // The job name is a short ASCII word such as "ledger" (the document's
    // title, and the file's name). The note tells where the job went,
    // within the message line.
    PrintResult print(std::string_view jobName, std::string_view bytes);

private:
    GdiPrintOptions options_;
    std::wstring fontFace_;
    bool fontLoaded_ = false;
};

// "print-<name>-YYYYMMDD-HHMMSS.txt", "-2" etc. before ".txt" for later
// attempts; only letters, digits, '-' and '_' of the job name are kept,
// as the Linux build names its kept jobs.
std::string keptJobName(std::string_view jobName, int year, int month, int day, int hour, int minute,
                        int second, int attempt = 1);

// keptJobName's name for one page's metafile: "-pPAGE.emf" for ".txt".
std::string keptPageName(std::string_view jobName, int year, int month, int day, int hour, int minute,
                         int second, int attempt, int page);

// The note fitted to the message line (78 Shift-JIS bytes): the folder
// gives up its start first, marked with "…".
std::string keptJobNote(const std::string& lead, const std::string& folderUtf8, const std::string& fileName);

}  // namespace mabu::win32
