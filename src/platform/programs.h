#pragma once
// Starting other programs and loading the program's own modules: the
// process half of the system seam, implemented per system (posix/).
#include <filesystem>
#include <string>
#include <vector>

namespace mabu::sys {

struct ProgramRun {
    int startError = 0;    // a <cerrno> number when it could not be started
    bool exited = false;   // ended by itself, not by a signal
    int exitCode = -1;
    std::string output;    // its standard output and error, as written
};

// Runs `program` (found on PATH, no shell) with `args` and the environment
// `environment` ("NAME=value" each), its input empty, and waits for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment);
// The process's environment, "NAME=value" each.
std::vector<std::string> processEnvironment();

// First in every main: the arguments after the program's name, in UTF-8,
// and the standard streams set to carry bytes as they are. (Windows hands
// main its arguments in the ANSI code page and has its C runtime turn
// "\n" into "\r\n"; Linux does neither.)
std::vector<std::string> startProcess(int argc, char** argv);

// A loaded shared module, unloaded when it goes.
class LoadedModule {
public:
    LoadedModule() = default;
    // With all its symbols bound, kept to itself; empty when it cannot be.
    explicit LoadedModule(const std::filesystem::path& file);
    LoadedModule(LoadedModule&& other) noexcept;
    LoadedModule& operator=(LoadedModule&& other) noexcept;
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    ~LoadedModule();

    explicit operator bool() const { return handle_ != nullptr; }
    // The symbol's address, null when the module has none.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace mabu::sys
