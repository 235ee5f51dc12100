#pragma once
// The program's modules (mabu-pdf.so, mabu-fonts.so), found from the
// running program's folder: build/src/mabu and /usr/bin/mabu alike find
// them in ../MABU_MODULE_DIR (lib/<arch>/mabu). Never from the environment:
// that would load any code.
#include <filesystem>
#include <string_view>

#include "platform/programs.h"

namespace mabu::desktop {

using Module = sys::LoadedModule;

// Empty when the running program's own path cannot be read.
std::filesystem::path modulePath(std::string_view file);

// The module loaded with all its symbols bound, empty when it cannot be.
Module loadModule(std::string_view file);

}  // namespace mabu::desktop
