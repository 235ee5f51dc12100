#include "disks/mtools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "store/files/file_io.h"

extern char** environ;

namespace mabu::disks {

namespace {

// The process's environment with the variables mtools is run with.
std::vector<std::string> mtoolsEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("MTOOLS", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("MTOOLS_SKIP_CHECK=1");
    env.push_back("MTOOLSRC=/dev/null");
    env.push_back("LC_ALL=C");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// A path as list() gives it, for mtools: "::" and the path.
std::string onDrive(const std::string& path) { return "::" + path; }

}  // namespace

std::string MtoolsVolume::drive() const { return raw_.string() + "@@" + std::to_string(offset_); }

std::string MtoolsVolume::run(const std::string& tool, std::vector<std::string> args) const {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw MtoolsError(std::string("pipe: ") + std::strerror(errno));
    UniqueFd readEnd(out[0]), writeEnd(out[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    args.insert(args.begin(), tool);
    std::vector<char*> argv = pointers(args);
    std::vector<std::string> env = mtoolsEnvironment();
    std::vector<char*> envp = pointers(env);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    writeEnd = UniqueFd();
    if (spawned != 0)
        throw MtoolsError(tool + " cannot be started (" + std::strerror(spawned) + "): install the package mtools");
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        throw MtoolsError(tool + " failed" + (text.empty() ? std::string() : ": " + text));
    }
    return text;
}

std::vector<std::string> MtoolsVolume::list() const {
    std::istringstream in(run("mdir", {"-i", drive(), "-/", "-b", "-a", "::/"}));
    std::vector<std::string> entries;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("::/", 0) != 0) continue;
        entries.push_back(line.substr(2));
    }
    return entries;
}

void MtoolsVolume::copyOut(const std::string& path, const std::filesystem::path& target) const {
    run("mcopy", {"-i", drive(), "-n", "-m", onDrive(path), target.string()});
}

std::vector<std::uint64_t> MtoolsVolume::clusters(const std::string& path) const {
    const std::string text = run("mshowfat", {"-i", drive(), onDrive(path)});
    std::vector<std::uint64_t> result;
    // "::/A/B <4-7><9>"
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos) break;
        const std::string range = text.substr(at + 1, close - at - 1);
        const std::size_t dash = range.find('-');
        try {
            const std::uint64_t first = std::stoull(range.substr(0, dash));
            const std::uint64_t last = dash == std::string::npos ? first : std::stoull(range.substr(dash + 1));
            for (std::uint64_t c = first; c <= last && result.size() < (1u << 20); ++c) result.push_back(c);
        } catch (const std::exception&) {
            throw MtoolsError("mshowfat: cannot read its answer for " + path);
        }
    }
    return result;
}

}  // namespace mabu::disks
