#pragma once
// Runs one of the built programs as a child process, with its own folder,
// arguments and environment changes, and collects what it printed. Every
// wait is bounded: a program still running after the limit is killed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mabu::test {

struct ProgramRun {
    int status = -1;  // exit status; 128 + signal when killed
    bool timedOut = false;
    bool closed = false;  // told to end after its message (closeOnError)
    std::string out;
    std::string err;
};

struct ProgramCall {
    std::filesystem::path binary;
    std::vector<std::string> args;
    std::filesystem::path folder = ".";
    // Environment changes: a value sets the variable, nullopt removes it.
    std::map<std::string, std::optional<std::string>> env;
    std::chrono::milliseconds limit{20000};
    // Once stderr holds this, the program is told to end (SIGTERM), as a
    // user closes the window's message box; empty: never.
    std::string closeOnError;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ProgramRun runProgram(const ProgramCall& call) {
    namespace fs = std::filesystem;
    std::string outDir = (fs::temp_directory_path() / "mabu-run-XXXXXX").string();
    if (::mkdtemp(outDir.data()) == nullptr) return {};
    const fs::path outFile = fs::path(outDir) / "out", errFile = fs::path(outDir) / "err";

    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : call.env) {
        if (value) vars[name] = *value;
        else vars.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{call.binary.string()};
    argText.insert(argText.end(), call.args.begin(), call.args.end());
    std::vector<char*> argv;
    for (std::string& s : argText) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, call.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    if (spawned == 0) {
        const auto end = std::chrono::steady_clock::now() + call.limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (!run.closed && !call.closeOnError.empty() &&
                slurp(errFile).find(call.closeOnError) != std::string::npos) {
                ::kill(pid, SIGTERM);
                run.closed = true;
            }
            if (std::chrono::steady_clock::now() >= end) {
                run.timedOut = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ec;
    fs::remove_all(outDir, ec);
    return run;
}

}  // namespace mabu::test
