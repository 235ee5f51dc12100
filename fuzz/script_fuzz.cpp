// The script parser on any text: the commands, or ScriptError naming a line.
#include <string>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto lines = mabu::headless::parseScript(text);
        for (const auto& line : lines)
            if (line.lineNumber < 1) std::abort();
    } catch (const mabu::headless::ScriptError& e) {
        if (std::string(e.what()).rfind("script line ", 0) != 0) std::abort();
    }
    return 0;
}
