// The window program: the household program in an SDL window, run on the
// household folder chosen from the command line (see household_folder.h).
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "store/household_folder.h"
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

// Settles the household folder and makes it the current folder, where the
// program keeps its files. Empty on success, else the message.
std::string enterHousehold(const std::optional<std::filesystem::path>& asked) {
    using namespace mabu;
    try {
        const HouseholdChoice choice = chooseHousehold(asked, HouseholdPlaces::fromProcess());
        if (choice.needsSetUp) setUpHousehold(choice.folder, sampleFolder());
        if (::chdir(choice.folder.c_str()) != 0)
            return choice.folder.string() + ": " + std::strerror(errno);
    } catch (const HouseholdError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mabu;
    // The desktop's input method (XIM in particular) needs the user's
    // character type; numbers keep the C form the data files are read in.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    UsageError usage;
    const auto options = parseWindowOptions(std::vector<std::string>(argv + 1, argv + argc), usage);
    if (!options) {
        std::cerr << "mabu: " << usage.message << "\n" << windowHelp();
        return 2;
    }
    if (options->help) return std::cout << windowHelp() ? 0 : 1;
    if (options->version) return std::cout << versionText("mabu") ? 0 : 1;

    // The fonts are read while the household is settled and SDL opens the
    // window; nothing draws before the loader is joined.
    Fonts fonts{Fonts::Later{}};
    std::exception_ptr fontError;
    std::jthread loader([&] {
        try {
            fonts.load();
        } catch (...) {
            fontError = std::current_exception();
        }
    });
    if (const std::string problem = enterHousehold(options->household); !problem.empty())
        return fail("mabu: " + problem);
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
