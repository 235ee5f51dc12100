/*
 * Builds a module's path from the running program's own and loads it from there.
 */
#include "platform/desktop/modules.h"

#include "platform/files.h"

namespace mabu::desktop {

std::filesystem::path modulePath(std::string_view file) {
    const std::filesystem::path self = sys::runningProgram();
    if (self.empty()) return {};
    // The first parent drops the program's name, the second its folder.
    return self.parent_path().parent_path() / MABU_MODULE_DIR / file;
}

Module loadModule(std::string_view file) {
    const std::filesystem::path path = modulePath(file);
    if (path.empty()) return {};
    return Module(path);
}

}  // namespace mabu::desktop
