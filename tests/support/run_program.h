#pragma once
// Runs one of the built programs as a child process, with its own folder,
// arguments and environment changes, and collects what it printed. Every
// wait is bounded: a program still running after the limit is killed.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#ifdef _WIN32
#include "platform/win32/child_process.h"
#endif

#ifndef _WIN32
extern char** environ;
#endif

namespace mabu::test {

struct ProgramRun {
    int status = -1;  // exit status; 128 + signal when killed
    bool timedOut = false;
    bool closed = false;  // told to end after its message (closeOnError)
    std::string out;
    std::string err;
    std::string startFailure;  // why it could not be started; empty when it was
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

// The environment with the call's changes, "NAME=value" each.
inline std::vector<std::string> environmentFor(const ProgramCall& call) {
    std::map<std::string, std::string> vars;
    for (const std::string& entry : sys::processEnvironment()) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : call.env) {
        if (value) vars[name] = *value;
        else vars.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
    return envText;
}

#ifdef _WIN32
// Windows has no SIGTERM: a program told to end is ended (exit status 143,
// as a terminated one has on Linux).
inline ProgramRun runProgram(const ProgramCall& call) {
    namespace fs = std::filesystem;
    fs::path outDir;
    ProgramRun run;
    if (const int e = sys::makeTemporaryFolder(fs::temp_directory_path() / "mabu-run-XXXXXX", outDir)) {
        run.startFailure = "no folder for its output: " + std::string(std::strerror(e));
        return run;
    }
    const fs::path outFile = outDir / "out", errFile = outDir / "err";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, share, &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
    const HANDLE err = CreateFileW(errFile.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
    // Under Wine a start is now and then refused with many starting at
    // once (seen in the kill tests); it is tried again a few times before
    // the run counts as not started.
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        started = win32::startChild(call.binary.wstring(), false, call.args, environmentFor(call),
                                    fs::absolute(call.folder), {in, out, err}, process);
        if (!started) startError = GetLastError();
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) run.startFailure = "CreateProcessW: error " + std::to_string(startError);
    if (started) {
        CloseHandle(process.hThread);
        const auto end = std::chrono::steady_clock::now() + call.limit;
        for (;;) {
            if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process.hProcess, &code);
                run.status = static_cast<int>(code);
                break;
            }
            if (!run.closed && !call.closeOnError.empty() &&
                slurp(errFile).find(call.closeOnError) != std::string::npos) {
                TerminateProcess(process.hProcess, 143);
                run.closed = true;
            }
            if (std::chrono::steady_clock::now() >= end) {
                run.timedOut = true;
                TerminateProcess(process.hProcess, 137);
                WaitForSingleObject(process.hProcess, INFINITE);
                break;
            }
        }
        CloseHandle(process.hProcess);
    }
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ec;
    fs::remove_all(outDir, ec);
    return run;
}
#else
inline ProgramRun runProgram(const ProgramCall& call) {
    namespace fs = std::filesystem;
    std::string outDir = (fs::temp_directory_path() / "mabu-run-XXXXXX").string();
    ProgramRun run;
    if (::mkdtemp(outDir.data()) == nullptr) {
        run.startFailure = "no folder for its output: " + std::string(std::strerror(errno));
        return run;
    }
    const fs::path outFile = fs::path(outDir) / "out", errFile = fs::path(outDir) / "err";

    std::vector<std::string> envText = environmentFor(call);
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

    if (spawned != 0) run.startFailure = "posix_spawn: " + std::string(std::strerror(spawned));
    if (spawned == 0) {
        const auto end = std::chrono::steady_clock::now() + call.limit;
        // Woken as soon as the program ends (many runs, the kill tests',
        // are short), else every 10 ms for its messages and the time.
        // (The system call itself: glibc 2.36's header of its wrapper
        // cannot be used from C++.)
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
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
            if (ended >= 0) {
                pollfd wake{ended, POLLIN, 0};
                ::poll(&wake, 1, 10);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (ended >= 0) ::close(ended);
    }
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ec;
    fs::remove_all(outDir, ec);
    return run;
}
#endif

}  // namespace mabu::test
