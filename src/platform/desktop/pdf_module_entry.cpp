// The entry of mabu-pdf.so: the PDF job behind a plain C name.
#include <string>
#include <type_traits>

#include "platform/desktop/pdf_job.h"
#include "platform/desktop/pdf_module.h"

extern "C" __attribute__((visibility("default"))) bool mabu_job_as_pdf(const char* job, std::size_t jobSize,
                                                                       const char* title, std::size_t titleSize,
                                                                       std::string* pdf) {
    try {
        auto made = mabu::desktop::jobAsPdf(std::string_view(job, jobSize), std::string_view(title, titleSize));
        if (!made) return false;
        *pdf = std::move(*made);
        return true;
    } catch (...) {
        return false;  // no exception crosses the module's edge
    }
}

// The loader's idea of the entry and this one agree.
static_assert(std::is_same_v<mabu::desktop::PdfEntry, decltype(&mabu_job_as_pdf)>);
