#include "platform/desktop/pdf_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace mabu::desktop {
namespace {

struct ModuleCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};

// From the running program's folder: build/src/mabu and /usr/bin/mabu alike
// find it in ../MABU_MODULE_DIR (lib/<arch>/mabu). Never from the
// environment: that would load any code.
std::filesystem::path modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path().parent_path() / MABU_MODULE_DIR / "mabu-pdf.so";
}

}  // namespace

std::optional<std::string> jobAsPdfLoaded(std::string_view sjisJob, std::string_view title) {
    // Kept loaded once loaded: a second print costs nothing more.
    static const std::unique_ptr<void, ModuleCloser> module(::dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!module) return std::nullopt;
    const auto entry = reinterpret_cast<PdfEntry>(::dlsym(module.get(), kPdfEntryName));
    if (!entry) return std::nullopt;
    std::string pdf;
    if (!entry(sjisJob.data(), sjisJob.size(), title.data(), title.size(), &pdf)) return std::nullopt;
    return pdf;
}

}  // namespace mabu::desktop
