#include "platform/desktop/pdf_module.h"

#include "platform/desktop/modules.h"

namespace mabu::desktop {

std::optional<std::string> jobAsPdfLoaded(std::string_view sjisJob, std::string_view title) {
    // Kept loaded once loaded: a second print costs nothing more.
    static const Module module = loadModule("mabu-pdf.so");
    if (!module) return std::nullopt;
    const auto entry = reinterpret_cast<PdfEntry>(module.symbol(kPdfEntryName));
    if (!entry) return std::nullopt;
    std::string pdf;
    if (!entry(sjisJob.data(), sjisJob.size(), title.data(), title.size(), &pdf)) return std::nullopt;
    return pdf;
}

}  // namespace mabu::desktop
