// The link check on small libraries built for the test: a call into a
// higher layer or a sibling fails it, even declared by hand, and so does a
// call into the backups from anywhere but the start-up's file; calls down
// and into the C++ runtime pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace mabu {
namespace {

struct Library {
    const char* layer;  // mabu_store_household, ...
    const char* source;
    const char* object = "";  // the object's name in the library, else the layer's
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Builds each library in a fresh folder and runs the check on it: its exit
// code and what it printed.
std::pair<int, std::string> checkLinks(const std::vector<Library>& libraries) {
    test::TempFolder folder;
    const std::string dir = folder.path().string();
    for (const Library& lib : libraries) {
        const std::string base = dir + "/" + (*lib.object ? lib.object : lib.layer);
        std::ofstream(base + ".cpp") << lib.source;
        const std::string build = std::string(MABU_CXX) + " -c " + quoted(base + ".cpp") + " -o " +
                                  quoted(base + ".o") + " && ar rcs " + quoted(dir + "/lib" + lib.layer + ".a") +
                                  " " + quoted(base + ".o");
        if (std::system(build.c_str()) != 0) return {-1, "could not build " + std::string(lib.layer)};
    }
    test::ProgramCall call;
    call.binary = MABU_CHECK_LINKS;
    call.args = {dir};
    const test::ProgramRun run = test::runProgram(call);
    return {run.status, run.out + run.err};
}

TEST(ToolsCheckLinks, ACallIntoAHigherLayerOrASiblingFails) {
    struct Case {
        std::vector<Library> libraries;
        int exitCode;
        const char* printed;
    };
    const char* home = "namespace mabu { int homeValue() { return 1; } }\n";
    const char* screen = "namespace mabu { int screenValue() { return 2; } }\n";
    const char* backups = "namespace mabu { int snapshotValue() { return 6; } }\n";
    const Case cases[] = {
        // Declared by hand in the store, defined in home above it.
        {{{"mabu_store_household", "namespace mabu { int homeValue(); int storeValue() { return homeValue(); } }\n"},
          {"mabu_home", home}},
         1,
         "link violation: mabu_store_household uses mabu::homeValue() of mabu_home"},
        // The screen toolkit is the store's sibling.
        {{{"mabu_store_household",
           "namespace mabu { int screenValue(); int storeValue() { return screenValue(); } }\n"},
          {"mabu_screen", screen}},
         1,
         "link violation: mabu_store_household uses mabu::screenValue() of mabu_screen"},
        // Down, and into the C++ runtime.
        {{{"mabu_store_household",
           "#include <string>\nnamespace mabu { std::string storeText() { return std::string(40, 'x'); } }\n"},
          {"mabu_home",
           "namespace mabu { int storeValue(); int homeValue() { return storeValue(); } }\n"
           "namespace mabu { int storeValue() { return 3; } }\n"},
          {"mabu_screen", screen}},
         0,
         "links: every layer's calls point down (3 libraries)"},
        // A lower part of the store calling a higher one.
        {{{"mabu_store_files", "namespace mabu { int recordValue(); int fileValue() { return recordValue(); } }\n"},
          {"mabu_store_records", "namespace mabu { int recordValue() { return 4; } }\n"}},
         1,
         "link violation: mabu_store_files uses mabu::recordValue() of mabu_store_records"},
        // One screen folder calling another.
        {{{"mabu_views", "namespace mabu { int entryValue(); int viewValue() { return entryValue(); } }\n"},
          {"mabu_entry", "namespace mabu { int entryValue() { return 5; } }\n"}},
         1,
         "link violation: mabu_views uses mabu::entryValue() of mabu_entry"},
        // The backups from home, and from a file of app that is not the
        // start-up's daily backup.
        {{{"mabu_home", "namespace mabu { int snapshotValue(); int homeValue() { return snapshotValue(); } }\n"},
          {"mabu_store_backups", backups}},
         1,
         "link violation: mabu_home uses mabu::snapshotValue() of mabu_store_backups"},
        {{{"mabu_app", "namespace mabu { int snapshotValue(); int menuValue() { return snapshotValue(); } }\n",
           "main_menu"},
          {"mabu_store_backups", backups}},
         1,
         "link violation: mabu_app uses mabu::snapshotValue() of mabu_store_backups (in main_menu.o)"},
        // The daily backup may, and so may the rest of app through it.
        {{{"mabu_app", "namespace mabu { int snapshotValue(); int dailyValue() { return snapshotValue(); } }\n",
           "daily_backup"},
          {"mabu_app", "namespace mabu { int dailyValue(); int menuValue() { return dailyValue(); } }\n", "main_menu"},
          {"mabu_store_backups", backups}},
         0,
         "links: every layer's calls point down (2 libraries)"},
    };
    for (const Case& c : cases) {
        const auto [exitCode, printed] = checkLinks(c.libraries);
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    }
}

}  // namespace
}  // namespace mabu
