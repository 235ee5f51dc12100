// The entry of mabu-fonts.so: Fonts::load behind a plain C name.
#include <exception>
#include <string>
#include <type_traits>

#include "platform/desktop/font_module.h"

extern "C" __attribute__((visibility("default"))) bool mabu_load_fonts(const char* folder, std::size_t folderSize,
                                                                       mabu::Fonts* fonts, std::string* error) {
    try {
        fonts->load(std::string(folder, folderSize));
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "cannot read the fonts";
    }
    return false;  // no exception crosses the module's edge
}

// The loader's idea of the entry and this one agree.
static_assert(std::is_same_v<mabu::desktop::FontsEntry, decltype(&mabu_load_fonts)>);
