// The headless driver: runs the real program on the in-memory backend with
// keys from a script, printing one line per observable event.
#include <cstring>
#include <iostream>
#include <optional>

#include "app/program.h"
#include "platform/fatal_error.h"
#include "platform/fonts.h"
#include "platform/headless/headless_backend.h"

namespace {

int usage() {
    std::cerr << "usage: mabu-script [--printer FILE] SCRIPT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mabu;
    std::optional<std::filesystem::path> printer;
    const char* scriptFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--printer") == 0 && i + 1 < argc)
            printer = argv[++i];
        else if (!scriptFile && argv[i][0] != '-')
            scriptFile = argv[i];
        else
            return usage();
    }
    if (!scriptFile) return usage();

    std::vector<headless::ScriptLine> script;
    try {
        script = headless::loadScript(scriptFile);
    } catch (const headless::ScriptError& e) {
        std::cerr << "mabu-script: " << e.what() << "\n";
        return 2;
    }

    try {
        const Fonts fonts;
        Display display(fonts);
        headless::HeadlessBackend backend(display, std::move(script), std::cout, printer);
        Machine machine(display, backend.services());
        backend.runPrelude();
        runProgram(machine);
        std::cout << "end program\n";
    } catch (const headless::ScriptExhausted&) {
        std::cout << "end script\n";
    } catch (const FatalError& e) {
        std::cout << "fatal " << e.message() << "\n";
        std::cerr << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mabu-script: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
