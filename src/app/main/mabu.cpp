// The window program: the household program in an SDL window, run in the
// current folder, which holds the household's files.
#include <exception>
#include <iostream>
#include <string>
#include <thread>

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
    // The fonts are read while SDL opens the window; nothing draws before
    // the loader is joined.
    Fonts fonts{Fonts::Later{}};
    std::exception_ptr fontError;
    std::jthread loader([&] {
        try {
            fonts.load();
        } catch (...) {
            fontError = std::current_exception();
        }
    });
    try {
        Display display(fonts);
        sdl::SdlBackend backend(display);
        loader.join();
        if (fontError) {
            try {
                std::rethrow_exception(fontError);
            } catch (const std::exception& e) {
                return fail(std::string("mabu: ") + e.what() +
                            "\nThe Shinonome bitmap fonts are needed: install the package "
                            "xfonts-shinonome.");
            }
        }
        Machine machine(display, backend, backend, backend, backend, backend);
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
