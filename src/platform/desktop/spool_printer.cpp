#include "platform/desktop/spool_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/encoding.h"
#include "platform/desktop/pdf_module.h"
#include "platform/desktop/wall_clock.h"
#include "platform/print_job_name.h"

extern char** environ;

namespace mabu::desktop {
namespace {

// Writes all bytes to fd; false with errno set on failure.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// SIGPIPE would kill the program if the spooler quits before reading all;
// while this lives, a broken pipe is only an EPIPE from write.
class PipeSignalBlock {
public:
    PipeSignalBlock() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
    }
    ~PipeSignalBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec zero{};
            sigtimedwait(&pipeSet_, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
    sigset_t pipeSet_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

enum class SpoolOutcome { Taken, Refused, NoAnswer };

using SteadyClock = std::chrono::steady_clock;

int millisecondsLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

// Writes the text to the spooler's input until it is all written, the pipe
// breaks or the deadline passes; true when all of it went.
bool feedSpooler(int fd, std::string_view text, SteadyClock::time_point deadline) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (!text.empty()) {
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Waits for the spooler to end until the deadline; its exit status, or
// nullopt when it was still running then (it is killed) or cannot be waited
// for. A spooler that died of a signal counts as a failing one.
std::optional<int> awaitSpooler(pid_t pid, SteadyClock::time_point deadline) {
    bool stopped = false;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd exited{pidfd, POLLIN, 0};
        int ready = 0;
        do ready = ::poll(&exited, 1, millisecondsLeft(deadline));
        while (ready < 0 && errno == EINTR);
        ::close(pidfd);
        if (ready <= 0) stopped = ::kill(pid, SIGKILL) == 0;
    }
    // Without a pidfd (an old kernel) the wait has no deadline.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (stopped) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Runs the spooler with the text on its standard input, without a shell.
// It has taken the job when it read all of it and exited with status 0.
SpoolOutcome runSpooler(const std::filesystem::path& program, const std::string& title,
                        std::string_view text, std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return SpoolOutcome::Refused;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // Its "request id is ..." line would only clutter the terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string path = program.string();
    std::vector<std::string> args = {program.filename().string(), "-t", title};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        return SpoolOutcome::Refused;
    }

    const auto deadline = SteadyClock::now() + timeout;
    bool written = false;
    {
        PipeSignalBlock block;
        written = feedSpooler(fds[1], text, deadline);
        ::close(fds[1]);
    }
    const std::optional<int> status = awaitSpooler(pid, deadline);
    if (!status) return SpoolOutcome::NoAnswer;
    return written && *status == 0 ? SpoolOutcome::Taken : SpoolOutcome::Refused;
}

// Writes the bytes to a new file in the folder; the file name, or nullopt
// with errno set.
std::optional<std::string> writeJobFile(const std::filesystem::path& folder,
                                        std::string_view jobName, std::string_view bytes) {
    const std::tm now = localTime(std::chrono::system_clock::now());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string name = printFileName(jobName, now, attempt);
        const std::string path = (folder / name).string();
        // O_EXCL: a second print in the same second never overwrites the first.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        bool ok = writeAll(fd, bytes);
        int error = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok) return name;
        ::unlink(path.c_str());
        errno = error;
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// The Shift-JIS length of a note as the message line will show it.
std::size_t shownLength(std::string_view utf8) {
    std::size_t n = 0;
    for (const std::string& key : typedKeys(utf8).keys) n += key.size();
    return n;
}

// The folder as the user knows it: absolute, the home folder as "~".
std::string shownFolder(const std::filesystem::path& folder, std::string home) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    std::string text = (ec ? folder : absolute.lexically_normal()).string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.size() > 1 && text.compare(0, home.size(), home) == 0 &&
        (text.size() == home.size() || text[home.size()] == '/'))
        text = "~" + text.substr(home.size());
    return text;
}

// "<lead> <folder>/<file> に保存しました", within the message line. The
// folder is what the line is for: where it does not fit, the file's name
// gives up its end first (its start tells which print it was), down to a
// dozen characters, and only then the folder its start; "…" marks a cut.
std::string keptNote(const std::string& lead, std::string folder, std::string file) {
    constexpr std::size_t kMessageLine = 78, kNameKept = 12;
    bool folderCut = false, fileCut = false;
    const auto note = [&] {
        return lead + " " + (folderCut ? "…" : "") + folder + "/" + file + (fileCut ? "…" : "") + " に保存しました";
    };
    while (shownLength(note()) > kMessageLine) {
        if (file.size() > kNameKept) {
            file.pop_back();  // the name is ASCII
            fileCut = true;
        } else if (!folder.empty()) {
            std::size_t n = 1;  // one UTF-8 character
            while (n < folder.size() && (static_cast<unsigned char>(folder[n]) & 0xC0) == 0x80) ++n;
            folder.erase(0, n);
            folderCut = true;
        } else {
            break;
        }
    }
    return note();
}

}  // namespace

std::optional<std::filesystem::path> findProgram(std::string_view name, std::string_view searchPath) {
    auto runnable = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
    };
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        return runnable(p) ? std::optional(p) : std::nullopt;
    }
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view dir = searchPath.substr(0, colon);
        searchPath = colon == std::string_view::npos ? std::string_view{} : searchPath.substr(colon + 1);
        // An empty entry would mean the current folder, which holds the
        // household's files, not programs.
        if (dir.empty()) continue;
        std::filesystem::path p = std::filesystem::path(dir) / name;
        if (runnable(p)) return p;
    }
    return std::nullopt;
}

std::string printFileName(std::string_view jobName, const std::tm& when, int attempt) {
    return keptPrintStem(jobName, when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min,
                         when.tm_sec, attempt) +
           ".txt";
}

PrintResult SpoolPrinter::print(std::string_view jobName, std::string_view bytes) {
    // The notes are short enough for the message line with the file's name.
    const std::string& lp = options_.command;
    std::string failure;
    const char* path = std::getenv("PATH");
    const std::string searchPath = options_.searchPath ? *options_.searchPath : (path ? path : "");
    if (const auto spooler = findProgram(lp, searchPath)) {
        const std::string title = printJobFileName(jobName);
        std::optional<std::string> pdf;
        if (options_.asPdf) pdf = jobAsPdfLoaded(bytes, title);
        switch (runSpooler(*spooler, title, pdf ? *pdf : sjisToUtf8(bytes), options_.timeout)) {
        case SpoolOutcome::Taken: return {true, "印刷をプリンタに送りました（" + lp + "）"};
        case SpoolOutcome::Refused: failure = lp + "が失敗したため"; break;
        case SpoolOutcome::NoAnswer: failure = lp + "が応答しないため"; break;
        }
    }
    if (const auto file = writeJobFile(options_.folder, jobName, bytes)) {
        const char* env = std::getenv("HOME");
        const std::string folder = shownFolder(options_.folder, options_.home ? *options_.home : env ? env : "");
        if (failure.empty()) return {true, keptNote("印刷をファイル", folder, *file)};
        return {false, keptNote(failure, folder, *file)};
    }
    const std::string reason = std::strerror(errno);
    if (failure.empty()) return {false, "印刷を保存できませんでした（" + reason + "）"};
    return {false, failure + "、保存もできませんでした（" + reason + "）"};
}

}  // namespace mabu::desktop
