// The include check on small source trees written for the test: an include
// up the layers, between two screen folders, into the backups from anywhere
// but the start-up and the mains, or of a system header outside the system
// seam's folders fails it; includes down pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace mabu {
namespace {

struct SourceFile {
    const char* path;  // under src/
    const char* text;
};

// Writes the files under a fresh src/ and runs the check on it: its exit
// code and what it printed.
std::pair<int, std::string> checkLayers(const std::vector<SourceFile>& files) {
    test::TempFolder folder;
    const std::filesystem::path src = folder.path() / "src";
    for (const SourceFile& f : files) {
        std::filesystem::create_directories((src / f.path).parent_path());
        std::ofstream(src / f.path) << f.text;
    }
    test::ProgramCall call;
    call.binary = MABU_CHECK_LAYERS;
    call.args = {src.string()};
    const test::ProgramRun run = test::runProgram(call);
    return {run.status, run.out + run.err};
}

TEST(ToolsCheckLayers, AnIncludeItMayNotReachFails) {
    struct Case {
        SourceFile file;
        int exitCode;
        const char* printed;
    };
    const Case cases[] = {
        {{"store/files/file_io.cpp", "#include \"store/records/tables.h\"\n"},
         1,
         "src/store/files/file_io.cpp includes \"store/records/tables.h\" (store/files may not include store/records)"},
        {{"views/status_graph.cpp", "#include \"entry/ledger_entry.h\"\n"},
         1,
         "(views may not include entry)"},
        {{"home/restore.cpp", "#include \"store/backups/backups.h\"\n"},
         1,
         "(home may not include store/backups)"},
        {{"app/main_menu.cpp", "#include \"store/backups/backups.h\"\n"},
         1,
         "(app may not include store/backups)"},
        {{"base/encoding.cpp", "#include \"platform/machine.h\"\n"},
         1,
         "(base may not include platform)"},
        {{"export/ofx_format.cpp", "#include \"home/program_state.h\"\n"},
         1,
         "(export may not include home)"},
        {{"store/files/file_io.cpp", "#include <unistd.h>\n"},
         1,
         "system header: src/store/files/file_io.cpp includes <unistd.h>"},
        {{"app/main/mabu.cpp", "  #  include <sys/stat.h>\n"}, 1, "includes <sys/stat.h>"},
        {{"home/restore.cpp", "#include <Windows.h>\n"}, 1, "includes <Windows.h>"},
        {{"platform/display.cpp", "#include <dlfcn.h>\n"}, 1, "includes <dlfcn.h>"},
        {{"platform/posix/files.cpp", "#include <fcntl.h>\n#include <dirent.h>\n#include \"platform/files.h\"\n"},
         0,
         "layers: every include points down"},
        {{"app/daily_backup.cpp", "#include \"store/backups/backups.h\"\n#include \"home/restore.h\"\n"},
         0,
         "layers: every include points down"},
        {{"app/main/mabu_backup.cpp", "#include \"store/backups/backups.h\"\n#include \"app/command_line.h\"\n"},
         0,
         "layers: every include points down"},
        {{"views/status_graph.cpp", "#include \"home/restore.h\"\n#include \"store/household/totals.h\"\n"
                                    "#include \"base/encoding.h\"\n"},
         0,
         "layers: every include points down"},
    };
    for (const Case& c : cases) {
        const auto [exitCode, printed] = checkLayers({c.file});
        EXPECT_EQ(exitCode, c.exitCode) << c.file.path << ": " << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << c.file.path << ": " << printed;
    }
}

}  // namespace
}  // namespace mabu
