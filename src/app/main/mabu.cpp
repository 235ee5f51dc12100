// The window program: the household program in an SDL window, run on the
// household folder chosen from the command line (see household_folder.h).
#include <cerrno>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/fatal_message.h"
#include "app/main/household_folder.h"
#include "app/program.h"
#include "base/fatal_error.h"
#include "platform/desktop/font_module.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/programs.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/video_driver.h"

namespace {

// No C++ streams in this program: the first one would set up the
// library's locales (file_bytes.h).
void sayOnStderr(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// Where there is no window to show it in: stderr only.
int failBeforeWindow(const std::string& message) {
    sayOnStderr(message);
    return 1;
}

// Settles the household folder and makes it the current folder, where the
// program keeps its files. Empty on success, else the message.
std::string enterHousehold(const std::optional<std::filesystem::path>& asked) {
    using namespace mabu;
    try {
        const HouseholdChoice choice = chooseHousehold(asked, HouseholdPlaces::fromProcess());
        if (choice.needsSetUp) setUpHousehold(choice.folder, sampleFolder());
        if (const int err = sys::changeFolder(choice.folder)) return choice.folder.string() + ": " + std::strerror(err);
    } catch (const HouseholdError& e) {
        return e.what();
    }
    return {};
}

mabu::desktop::ScaleChoice scaleChoice(const mabu::WindowOptions& options) {
    using Mode = mabu::desktop::ScaleChoice::Mode;
    if (options.scaleFit) return {Mode::Fit, 0};
    if (options.scale) return {Mode::Whole, *options.scale};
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
    const auto options = parseWindowOptions(sys::startProcess(argc, argv), usage);
    if (const auto status = commandLineExit(options, usage, windowHelp(), "mabu")) return *status;
#ifndef _WIN32
    // Before SDL starts: its display libraries print their own complaints.
    // (Windows always has its desktop.)
    if (const auto problem = sdl::missingDisplayProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                       std::getenv("SDL_VIDEODRIVER")))
        return failBeforeWindow("mabu: " + *problem);
#endif

    // The fonts are read while SDL opens the window; nothing draws before
    // the loader is joined.
    Fonts fonts{Fonts::Later{}};
    std::exception_ptr fontError;
    std::jthread loader([&] {
        try {
            desktop::loadFontsThroughModule(fonts);
        } catch (...) {
            fontError = std::current_exception();
        }
    });
    Display display(fonts);
    std::optional<sdl::SdlBackend> backend;
    try {
        // The desktop icon's BMP copy, installed beside the samples.
        sdl::SdlOptions sdlOptions{scaleChoice(*options), {}, sampleFolder() / "jp.manekinohako.Mabu.bmp"};
#ifdef _WIN32
        // Taken before the household becomes the current folder.
        if (options->printMetafiles) sdlOptions.printMetafiles = std::filesystem::absolute(*options->printMetafiles);
#endif
        backend.emplace(display, std::move(sdlOptions));
    } catch (const std::exception& e) {
        return failBeforeWindow(std::string("mabu: ") + e.what());
    }
    loader.join();
    if (fontError) {
        try {
            std::rethrow_exception(fontError);
        } catch (const std::exception& e) {
            // Without the fonts the window cannot show the message; the
            // desktop's own box can, the text being plain ASCII.
#ifdef _WIN32
            const bool incomplete = true;  // the fonts come with the program there
#else
            const bool incomplete = dynamic_cast<const desktop::FontModuleMissing*>(&e) != nullptr;
#endif
            const std::string message = std::string("mabu: ") + e.what() +
                                        (incomplete ? "\nThe installation is incomplete: install mabu again."
                                                    : "\nThe Shinonome bitmap fonts are needed: install the "
                                                      "package xfonts-shinonome.");
            sayOnStderr(message);
            sdl::showErrorBox("mabu", message);
            return 1;
        }
    }
    // Stderr keeps the line; the window shows it until a key or its close.
    const auto fail = [&](const std::string& message) {
        sayOnStderr(message);
        showFatalMessage(display, *backend, message);
        return 1;
    };
    // Only once the window is there, so a start without one leaves nothing.
    if (const std::string problem = enterHousehold(options->household); !problem.empty())
        return fail("mabu: " + problem);
    try {
        Machine machine(display, backend->services());
        runProgram(machine);
    } catch (const QuitRequested&) {
        // Window closed, SIGTERM or SIGHUP: the program has saved.
        return 0;
    } catch (const FatalError& e) {
        // The window as the old system showed it; stderr says which file
        // and which call.
        sayOnStderr(e.messageWithDetail());
        showFatalMessage(display, *backend, e.message());
        return 1;
    } catch (const std::exception& e) {
        return fail(std::string("mabu: ") + e.what());
    }
    return 0;
}
