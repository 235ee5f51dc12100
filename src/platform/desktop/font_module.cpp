/*
 * Has the fonts read into the caller's Fonts, directly on Windows, elsewhere through a module
 * loaded for this one call.
 */
#include "platform/desktop/font_module.h"

#include "platform/desktop/modules.h"

namespace mabu::desktop {

#ifdef _WIN32
void loadFontsThroughModule(Fonts& fonts, const std::filesystem::path& folder) { fonts.load(folder); }
#else
void loadFontsThroughModule(Fonts& fonts, const std::filesystem::path& folder) {
    // Closed when this returns, which unmaps it and the libraries only it uses.
    const Module module = loadModule("mabu-fonts.so");
    if (!module) throw FontModuleMissing("cannot load " + modulePath("mabu-fonts.so").string());
    const auto entry = reinterpret_cast<FontsEntry>(module.symbol(kFontsEntryName));
    if (!entry) throw FontModuleMissing("no font reader in " + modulePath("mabu-fonts.so").string());
    const std::string where = folder.string();
    // Declared after module, so it is destroyed while the module is still mapped. The entry
    // reports failure through it, and the exception is raised on this side.
    std::string error;
    if (!entry(where.data(), where.size(), &fonts, &error)) throw std::runtime_error(error);
}
#endif

}  // namespace mabu::desktop
