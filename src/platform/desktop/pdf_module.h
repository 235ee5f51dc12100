#pragma once
// The PDF job lives in a module of its own (mabu-pdf.so, from the programs'
// folder in ../lib/<arch>/mabu), loaded at the first print: cairo, pixman and
// fontconfig cost resident memory and start-up time in every run, and most
// runs never print.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mabu::desktop {

// jobAsPdf (pdf_job.h) through the module; nullopt also when the module
// cannot be loaded.
std::optional<std::string> jobAsPdfLoaded(std::string_view sjisJob, std::string_view title);

// The module's entry, as the loader looks it up.
using PdfEntry = bool (*)(const char* job, std::size_t jobSize, const char* title, std::size_t titleSize,
                          std::string* pdf);
inline constexpr const char* kPdfEntryName = "mabu_job_as_pdf";

}  // namespace mabu::desktop
