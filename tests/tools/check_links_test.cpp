// The link check on small libraries built for the test: a call into a
// higher layer or a sibling fails it, even declared by hand; calls down and
// into the C++ runtime pass.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace mabu {
namespace {

struct Library {
    const char* layer;  // mabu_store, ...
    const char* source;
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Builds each library in a fresh folder and runs the check on it: its exit
// code and what it printed.
std::pair<int, std::string> checkLinks(const std::vector<Library>& libraries) {
    test::TempFolder folder;
    const std::string dir = folder.path().string();
    for (const Library& lib : libraries) {
        const std::string base = dir + "/" + lib.layer;
        std::ofstream(base + ".cpp") << lib.source;
        const std::string build = std::string(MABU_CXX) + " -c " + quoted(base + ".cpp") + " -o " +
                                  quoted(base + ".o") + " && ar rcs " + quoted(dir + "/lib" + lib.layer + ".a") +
                                  " " + quoted(base + ".o");
        if (std::system(build.c_str()) != 0) return {-1, "could not build " + std::string(lib.layer)};
    }
    FILE* out = ::popen((quoted(MABU_CHECK_LINKS) + " " + quoted(dir) + " 2>&1").c_str(), "r");
    if (!out) return {-1, "could not run the check"};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = ::pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(ToolsCheckLinks, ACallIntoAHigherLayerOrASiblingFails) {
    struct Case {
        std::vector<Library> libraries;
        int exitCode;
        const char* printed;
    };
    const char* home = "namespace mabu { int homeValue() { return 1; } }\n";
    const char* screen = "namespace mabu { int screenValue() { return 2; } }\n";
    const Case cases[] = {
        // Declared by hand in the store, defined in home above it.
        {{{"mabu_store", "namespace mabu { int homeValue(); int storeValue() { return homeValue(); } }\n"},
          {"mabu_home", home}},
         1,
         "link violation: mabu_store uses mabu::homeValue() of mabu_home"},
        // The screen toolkit is the store's sibling.
        {{{"mabu_store", "namespace mabu { int screenValue(); int storeValue() { return screenValue(); } }\n"},
          {"mabu_screen", screen}},
         1,
         "link violation: mabu_store uses mabu::screenValue() of mabu_screen"},
        // Down, and into the C++ runtime.
        {{{"mabu_store", "#include <string>\nnamespace mabu { std::string storeText() { return std::string(40, 'x'); } }\n"},
          {"mabu_home", "namespace mabu { int storeValue(); int homeValue() { return storeValue(); } }\n"
                        "namespace mabu { int storeValue() { return 3; } }\n"},
          {"mabu_screen", screen}},
         0,
         "links: every layer's calls point down (3 libraries)"},
    };
    for (const Case& c : cases) {
        const auto [exitCode, printed] = checkLinks(c.libraries);
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    }
}

}  // namespace
}  // namespace mabu
