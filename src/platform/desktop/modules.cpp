/*
 * Finds modules relative to the running executable and opens them as handles closed through
 * ModuleCloser.
 */
#include "platform/desktop/modules.h"

#include <dlfcn.h>

#include <system_error>

namespace mabu::desktop {

void ModuleCloser::operator()(void* handle) const { ::dlclose(handle); }

std::filesystem::path modulePath(std::string_view file) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // For /opt/mabu/bin/mabu the base is /opt/mabu.
    return self.parent_path().parent_path() / MABU_MODULE_DIR / file;
}

Module loadModule(std::string_view file) {
    const std::filesystem::path path = modulePath(file);
    if (path.empty()) return nullptr;
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    return Module(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

}  // namespace mabu::desktop
