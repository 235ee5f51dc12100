// The window program: the household program in an SDL window, run in the
// current folder, which holds the household's files.
#include <iostream>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/fatal_error.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

const std::string kTitle = "まねきのはこ";

// Shown on stderr and, where the desktop allows, in a message box.
int fail(const std::string& message) {
    std::cerr << message << "\n";
    mabu::sdl::showErrorBox(kTitle, message);
    return 1;
}

}  // namespace

int main() {
    using namespace mabu;
    std::optional<Fonts> fonts;
    try {
        fonts.emplace();
    } catch (const std::exception& e) {
        return fail(std::string("mabu: ") + e.what() +
                    "\nThe Shinonome bitmap fonts are needed: install the package "
                    "xfonts-shinonome.");
    }
    try {
        Display display(*fonts);
        sdl::SdlBackend backend(display);
        Machine machine(display, backend.services());
        try {
            runProgram(machine);
        } catch (const QuitRequested&) {
            // Window closed, SIGTERM or SIGHUP: the program has saved.
            return 0;
        }
    } catch (const FatalError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(std::string("mabu: ") + e.what());
    }
    return 0;
}
