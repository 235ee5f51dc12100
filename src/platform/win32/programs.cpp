/*
 * Runs child programs and gathers their output, lists the environment, prepares the process's own
 * streams and arguments, and owns loaded libraries. runProgram makes one pipe, gives its write end
 * to the child as both output and error, reads until the child has closed it, then fetches the
 * exit code. startProcess first settles the console and its code page, then the stream modes, and
 * last returns the arguments as UTF-8. Text crosses to and from UTF-16 through wide_text.
 */
#include "platform/programs.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/files.h"
#include "platform/win32/child_process.h"
#include "platform/win32/wide_text.h"

namespace mabu::sys {

namespace {

// Gives a failed start as an errno value, so callers see one set of codes; whatever is not listed
// becomes EIO.
int startErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_BAD_EXE_FORMAT: return ENOEXEC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        run.startError = startErrorOf(GetLastError());
        return run;
    }
    FileHandle reader(reinterpret_cast<NativeHandle>(readEnd));
    FileHandle writer(reinterpret_cast<NativeHandle>(writeEnd));
    // CreatePipe made both ends inheritable, but the child is to have the write end only; the read
    // end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The child reads from NUL, so a program that asks for input gets end of file at once instead
    // of waiting on this process's own input.
    const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, 0, nullptr);
    FileHandle input(reinterpret_cast<NativeHandle>(nothing));

    // No application name: the program is looked for as a command line's
    // first word is, along PATH.
    PROCESS_INFORMATION process{};
    const bool started = win32::startChild(win32::toWide(program), true, args, environment, {},
                                           {nothing, writeEnd, writeEnd}, process);
    // Read before the writer is closed, since a later system call may overwrite the last error.
    const DWORD startError = started ? 0 : GetLastError();
    // A pipe ends only when every write handle to it is closed. While this process still held its
    // copy, readToEnd would never see the end.
    writer = FileHandle();
    if (!started) {
        run.startError = startErrorOf(startError);
        return run;
    }
    CloseHandle(process.hThread);
    // The output is read before the wait: a child that fills the pipe stops until someone reads,
    // and waiting first would leave both sides stuck.
    readToEnd(reader, run.output);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    run.exited = true;
    // Codes above the int range turn negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    run.exitCode = static_cast<int>(code);
    return run;
}

std::vector<std::string> processEnvironment() {
    std::vector<std::string> env;
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) return env;
    // The block is a row of zero-ended strings closed by an empty one, so each step skips the text
    // and its zero: "A=1" moves on by four.
    for (const wchar_t* e = block; *e != L'\0'; e += std::wstring_view(e).size() + 1) {
        // Windows' own per-drive folders ("=C:=C:\...") are not variables.
        if (*e != L'=') env.push_back(win32::toUtf8(e));
    }
    FreeEnvironmentStringsW(block);
    return env;
}

namespace {

bool hasHandle(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// The window program (a GUI program to Windows) gets no standard streams
// when started from a console: its help and messages then go to that
// console, as on Linux. Streams redirected to a file are kept.
void reachParentConsole() {
    // With both streams present nothing is attached. AttachConsole also fails when the parent has
    // no console or this process already has one, and the streams then stay as they are.
    if ((hasHandle(STD_OUTPUT_HANDLE) && hasHandle(STD_ERROR_HANDLE)) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* reopened = nullptr;
    if (!hasHandle(STD_OUTPUT_HANDLE) || _fileno(stdout) < 0) freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (!hasHandle(STD_ERROR_HANDLE) || _fileno(stderr) < 0) freopen_s(&reopened, "CONOUT$", "w", stderr);
}

// The programs write UTF-8: a console shows it as such while they run,
// and gets its own code page back when they end.
void consoleInUtf8() {
    if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE)) return;
    // Static, so that the exit handler can reach it: atexit takes a plain function, and a lambda
    // with captures would not convert to one.
    static const UINT before = GetConsoleOutputCP();
    if (before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
    std::atexit([] { SetConsoleOutputCP(before); });
}

}  // namespace

std::vector<std::string> startProcess(int argc, char** argv) {
    reachParentConsole();
    consoleInUtf8();
    // Binary mode stops the C runtime from turning LF into CR LF on output and taking Ctrl-Z as
    // the end of input. It follows the reopening above, because freopen_s opens in text mode by
    // default.
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Falls back on the arguments main was given, without the program name; with argc 0 the range
    // is empty.
    if (wide == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(win32::toUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

// The search flags need a full path, and confine the library's own dependencies to its folder and
// System32. A failed load leaves the handle null, which symbol answers with nullptr.
LoadedModule::LoadedModule(const std::filesystem::path& file)
    : handle_(reinterpret_cast<void*>(
          LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32))) {}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
    if (this != &other) {
        // The library held so far is let go first; addresses got from it through symbol are no
        // longer valid after this.
        if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

LoadedModule::~LoadedModule() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedModule::symbol(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

}  // namespace mabu::sys
