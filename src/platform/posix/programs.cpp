/*
 * Runs other programs to their end and collects their output, gives access to the process's own
 * arguments and environment, and loads shared libraries. runProgram sends the child's output and
 * error text into one pipe, reads it until it closes, and only then waits for the exit status.
 * LoadedModule owns a library handle and unloads it when destroyed.
 */
#include "platform/programs.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"

extern char** environ;

namespace mabu::sys {

namespace {

// The result points into strings, which must stay alive and unchanged while it is used. The
// closing null marks the end of the list for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
    ProgramRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    FileHandle readEnd(out[0]), writeEnd(out[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 stay open in the new program, while the pipe's own ends close at
    // exec because of O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environment;
    std::vector<char*> argv = pointers(argStrings);
    std::vector<char*> envp = pointers(envStrings);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno.
    run.startError = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the read, or the read would never reach the end of the
    // pipe.
    writeEnd = FileHandle();
    if (run.startError != 0) return run;
    // Reading comes before waiting: a child that fills the pipe would block, and waitpid would not
    // return.
    readToEnd(readEnd, run.output);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    // A child ended by a signal has no exit code and is given -1.
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> processEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    return env;
}

// Leaves out the program name; with argc 0 the list is empty.
std::vector<std::string> startProcess(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

LoadedModule::LoadedModule(const std::filesystem::path& file)
    : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
    if (this != &other) {
        if (handle_) ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

LoadedModule::~LoadedModule() {
    if (handle_) ::dlclose(handle_);
}

void* LoadedModule::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace mabu::sys
