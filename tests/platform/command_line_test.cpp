// The programs' shared answers to --help and --version, run as the user does.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mabu {
namespace {

TEST(PlatformCommandLine, HelpOrVersionThatCannotBeWrittenFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* binary : {MABU_WINDOW_BIN, MABU_SCRIPT_BIN, MABU_EXPORT_BIN, MABU_IMPORT_BIN, MABU_BACKUP_BIN}) {
        for (const char* option : {"--help", "--version"}) {
            const std::string cmd = std::string("'") + binary + "' " + option + " > /dev/full 2> /dev/null";
            const int raw = std::system(cmd.c_str());
            EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << binary << " " << option;
        }
    }
}

}  // namespace
}  // namespace mabu
