// The headless driver: runs the real program on the in-memory backend with
// keys from a script, printing one line per observable event.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main/tool_start.h"
#include "app/program.h"
#include "base/fatal_error.h"
#include "platform/fonts.h"
#include "platform/headless/headless_backend.h"

// Loads the script first, so one that cannot be loaded ends with 2 before any machine is built;
// failures of the run itself end with 1. The machine is put together from fonts, display and
// backend, then the prelude, the program and the closing views run in that order.
int main(int argc, char** argv) {
    using namespace mabu;
    const auto start = startTool(argc, argv, parseScriptOptions, scriptHelp(), "mabu-script");
    if (!start.options) return start.exitStatus;
    const auto& options = start.options;

    std::vector<headless::ScriptLine> script;
    try {
        script = headless::loadScript(options->script);
    } catch (const headless::ScriptError& e) {
        std::cerr << "mabu-script: " << e.what() << "\n";
        return 2;
    }

    try {
        const Fonts fonts;
        Display display(fonts);
        headless::HeadlessBackend backend(display, std::move(script), std::cout, options->printer);
        Machine machine(display, backend.services());
        backend.runPrelude();
        runProgram(machine);
        backend.runClosingViews();
        std::cout << "end program\n";
    } catch (const headless::ScriptExhausted&) {
        // Running out of keys is an ordinary end with status 0, but it leaves the try block early,
        // so the closing views and "end program" are skipped.
        std::cout << "end script\n";
    } catch (const FatalError& e) {
        std::cout << "fatal " << e.message() << "\n";
        std::cerr << e.messageWithDetail() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mabu-script: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
