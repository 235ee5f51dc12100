#include "store/backups/snapshot.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/records/ledger_reader.h"
#include "store/backups/side_by_side.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The item master, and the program's files named mabu.*: the configuration
// and its records of work a killed run left to finish.
bool isProgramFile(std::string_view name) {
    constexpr std::string_view kProgramPrefix = "mabu.";  // the configuration and the records of unfinished work
    return sameNameIgnoringCase(name, kItemMasterFileName) ||
           (name.size() > kProgramPrefix.size() && sameNameIgnoringCase(name.substr(0, kProgramPrefix.size()), kProgramPrefix));
}

// The snapshot's steps go to the test seam one at a time, from whichever
// thread takes them.
class Steps {
public:
    explicit Steps(const SnapshotOptions& options) : options_(options) {}
    void operator()() {
        if (!options_.beforeStep) return;
        const std::lock_guard<std::mutex> one(mutex_);
        options_.beforeStep();
    }

private:
    const SnapshotOptions& options_;
    std::mutex mutex_;
};

// A hard link says nothing more on these: the file is copied instead.
bool noLinkHere(int err) {
    return err == EXDEV || err == EPERM || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP ||
           err == ENOSYS;
}

void copyFile(const fs::path& from, const fs::path& to, FileWriter& writer) {
    const std::string content = readWholeFile(from);
    writer.writeNewFile(to, content);
    sys::FileInfo info;
    if (sys::pathInfo(from, true, info) != 0) return;
    try {
        writer.copyMode(to, info.mode);
    } catch (const FatalError&) {
        // best effort: the bytes are what matters
    }
}

// A folder of the household or of the snapshot, which must be there.
struct Folder {
    fs::path path;
};

Folder openFolder(const fs::path& path) {
    sys::FileInfo info;
    if (const int err = sys::pathInfo(path, true, info)) throwFileError(err, path, "open");
    if (info.kind != sys::FileKind::Folder) throwFileError(ENOTDIR, path, "open");
    return Folder{path};
}

Folder openFolderIn(const Folder& in, const std::string& name) { return openFolder(in.path / name); }

// The regular files of a folder (symbolic links to one included),
// temporary dot files left out, by name.
std::vector<std::string> regularFiles(const Folder& folder) {
    std::vector<sys::FolderEntry> entries;
    if (const int err = sys::listFolder(folder.path, entries)) throwFileError(err, folder.path, "list");
    std::vector<std::string> names;
    for (sys::FolderEntry& entry : entries) {
        if (entry.name.empty() || entry.name[0] == '.') continue;
        bool regular = entry.kind == sys::FileKind::Regular;
        if (entry.kind == sys::FileKind::Link || entry.kind == sys::FileKind::Other) {
            sys::FileInfo info;
            regular = sys::pathInfo(folder.path / entry.name, true, info) == 0 && info.kind == sys::FileKind::Regular;
        }
        if (regular) names.push_back(std::move(entry.name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

enum class Linked { Not, Yes, Refused };

// Links `name` from one folder to the other. A symbolic link in the
// household stands for its target.
Linked linkFile(const Folder& from, const Folder& to, const std::string& name, FileWriter& writer) {
    const int err = writer.link(from.path / name, to.path / name);
    if (err == 0) return Linked::Yes;
    if (!noLinkHere(err)) throwFileError(err, to.path / name, "link");
    return err == EMLINK ? Linked::Not : Linked::Refused;  // EMLINK: only this file has too many
}

// Places the household's files into the snapshot: links while the file
// system takes them, copies from the first refusal on.
class FilePlacer {
public:
    FilePlacer(const SnapshotOptions& options, Steps& step)
        : step_(step), writer_(options.fault), linking_(!options.simpleFileSystem) {}

    void place(const Folder& from, const Folder& to, const std::string& name) {
        if (linking_) {
            step_();
            const Linked linked = linkFile(from, to, name, writer_);
            if (linked == Linked::Yes) return;
            if (linked == Linked::Refused) linking_ = false;
        }
        copy(from, to, name);
    }
    void copy(const Folder& from, const Folder& to, const std::string& name) {
        step_();
        copyFile(from.path / name, to.path / name, writer_);
        copied_ = true;
    }
    bool linking() const { return linking_; }
    void stopLinking() { linking_ = false; }
    bool copied() const { return copied_; }
    FileWriter& writer() { return writer_; }

private:
    Steps& step_;
    FileWriter writer_;
    bool linking_;
    bool copied_ = false;
};

// One year folder of the snapshot, as far as it has been made.
struct YearInSnapshot {
    std::string name;
    bool made = false;
    std::optional<std::vector<std::string>> files;
    std::vector<Linked> linked;  // for each file
};

// The threads of a snapshot, the caller's among them: one makes the year
// folders, the others link them. Threads cost their start and end, and the
// links of many wait for each other in the kernel; the README's figures
// give the measurements this number was chosen by.
constexpr std::size_t kLinkingThreads = 6;

void makeYearFolder(const Folder& temp, YearInSnapshot& year, Steps& step, FileWriter& writer) {
    step();
    writer.makeFolder(temp.path / year.name);
    year.made = true;
}

// Links the year folders on a few threads. One thread makes the folders,
// one after another, while the others link those made: made side by side
// they would only wait for the lock of the folder they are all made in. At
// the first refusal of a link anywhere the threads stop linking, and true
// is returned: the rest is for the copies.
bool linkYearFolders(const Folder& root, const Folder& temp, std::vector<YearInSnapshot>& years, Steps& step,
                     FileWriter& writer) {
    std::atomic<bool> refused{false};
    // How many folders are made; more than there are when making failed.
    // Waited for under a mutex, not with the atomic's own wait: that of GCC
    // 12's library for Windows (no futex there) can miss a notify and wait
    // for ever.
    std::mutex madeLock;
    std::condition_variable madeChanged;
    std::size_t made = 0;
    const auto setMade = [&](std::size_t count) {
        {
            const std::lock_guard lock(madeLock);
            made = count;
        }
        madeChanged.notify_all();
    };
    const std::size_t gaveUp = years.size() + 1;
    const std::size_t threads = std::min<std::size_t>(kLinkingThreads, std::max(1u, std::thread::hardware_concurrency()));
    forEachSideBySide(years.size() + 1, threads, [&](std::size_t job) {
        if (job == 0) {
            try {
                std::size_t count = 0;
                for (YearInSnapshot& year : years) {
                    makeYearFolder(temp, year, step, writer);
                    setMade(++count);
                }
            } catch (...) {
                setMade(gaveUp);
                throw;
            }
            return;
        }
        YearInSnapshot& year = years[job - 1];
        std::size_t now = 0;
        {
            std::unique_lock lock(madeLock);
            madeChanged.wait(lock, [&] { return made >= job; });
            now = made;
        }
        if (now == gaveUp || refused) return;
        const Folder from = openFolderIn(root, year.name), to = openFolderIn(temp, year.name);
        year.files = regularFiles(from);
        year.linked.assign(year.files->size(), Linked::Not);
        for (std::size_t f = 0; f < year.files->size() && !refused; ++f) {
            step();
            year.linked[f] = linkFile(from, to, (*year.files)[f], writer);
            if (year.linked[f] == Linked::Refused) refused = true;
        }
    });
    return refused;
}

// The files of a year folder that are not linked, copied in order (and the
// folder made and read if that was not done).
void copyRestOfYearFolder(const Folder& root, const Folder& temp, YearInSnapshot& year, FilePlacer& placer,
                          Steps& step) {
    if (year.made && year.files &&
        std::all_of(year.linked.begin(), year.linked.end(), [](Linked l) { return l == Linked::Yes; }))
        return;
    if (!year.made) makeYearFolder(temp, year, step, placer.writer());
    const Folder from = openFolderIn(root, year.name), to = openFolderIn(temp, year.name);
    if (!year.files) {
        year.files = regularFiles(from);
        year.linked.assign(year.files->size(), Linked::Not);
    }
    for (std::size_t f = 0; f < year.files->size(); ++f)
        if (year.linked[f] != Linked::Yes) placer.copy(from, to, (*year.files)[f]);
}

// The mark's text: its heading, the snapshot's name, and each file (by its
// path inside the snapshot) with its size.
constexpr std::string_view kMarkHeading = "MABU SNAPSHOT\n";
constexpr std::string_view kMarkEnd = "END\n";
// Far more than the files of a hundred years take.
constexpr std::size_t kMaxMarkBytes = 1024 * 1024;

std::string markText(const fs::path& snapshot, const std::string& name, const std::vector<std::string>& files) {
    std::string text(kMarkHeading);
    text += name + "\n";
    for (const std::string& file : files) {
        if (file.find('\n') != std::string::npos) continue;  // no line of the mark can name it
        sys::FileInfo info;
        if (const int err = sys::pathInfo(snapshot / file, true, info)) throwFileError(err, snapshot / file, "stat");
        text += file + " " + std::to_string(info.size) + "\n";
    }
    text += kMarkEnd;
    return text;
}

}  // namespace

bool isWholeSnapshot(const fs::path& folder, const std::string& name) {
    sys::FileInfo self;
    if (sys::pathInfo(folder, false, self) != 0 || self.kind != sys::FileKind::Folder) return false;
    std::optional<FileHead> head;
    try {
        head = readFileHead(folder / kSnapshotMarkName, kMaxMarkBytes);
    } catch (const FatalError&) {
        return false;
    }
    if (!head || head->cut) return false;
    const std::string& text = head->bytes;
    if (text.compare(0, kMarkHeading.size(), kMarkHeading) != 0 || !text.ends_with(kMarkEnd)) return false;
    std::size_t at = kMarkHeading.size();
    const std::size_t end = text.size() - kMarkEnd.size();
    std::size_t lineEnd = text.find('\n', at);
    if (text.compare(at, lineEnd - at, name) != 0 || lineEnd - at != name.size()) return false;
    for (at = lineEnd + 1; at < end; at = lineEnd + 1) {
        lineEnd = text.find('\n', at);
        const std::string_view line(text.data() + at, lineEnd - at);
        const std::size_t space = line.rfind(' ');
        if (space == std::string_view::npos || space == 0 || line.substr(0, 2) == ".." ||
            line.front() == '/')
            return false;
        const std::string file(line.substr(0, space)), size(line.substr(space + 1));
        if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) return false;
        sys::FileInfo info;
        if (sys::pathInfo(folder / file, false, info) != 0 || info.kind != sys::FileKind::Regular ||
            std::to_string(info.size) != size)
            return false;
    }
    return true;
}

fs::path backupsPath(const fs::path& root) { return root / kBackupsFolderName; }

HouseholdFiles householdFiles(const fs::path& root) {
    HouseholdFiles found;
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    if (ec) throwFileError(ec.value());
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (isProgramFile(name)) {
            if (it->is_regular_file(typeError)) found.files.push_back(name);
        } else if (yearOfFolderName(name) && it->is_directory(typeError)) {
            found.yearFolders.push_back(name);
        }
    }
    if (ec) throwFileError(ec.value());
    std::sort(found.files.begin(), found.files.end());
    std::sort(found.yearFolders.begin(), found.yearFolders.end(), [](const std::string& a, const std::string& b) {
        const int ya = fullYear(*yearOfFolderName(a)), yb = fullYear(*yearOfFolderName(b));
        return ya != yb ? ya < yb : a < b;
    });
    return found;
}

std::vector<std::string> yearFolderFiles(const fs::path& folder) { return regularFiles(openFolder(folder)); }

bool makeSnapshot(const fs::path& root, const std::string& name, const SnapshotOptions& options) {
    const fs::path backups = backupsPath(root);
    Steps step(options);
    step();
    FilePlacer placer(options, step);
    FileWriter& writer = placer.writer();
    std::error_code missing;
    if (fs::symlink_status(backups, missing).type() == fs::file_type::not_found) writer.makeFolder(backups);
    step();
    const fs::path temp = writer.makeUniqueFolder(backups, kSnapshotTempPrefix);

    try {
        const Folder household = openFolder(root), snapshot = openFolder(temp);
        const HouseholdFiles found = householdFiles(root);
        for (const std::string& file : found.files) placer.place(household, snapshot, file);
        std::vector<YearInSnapshot> years;
        for (const std::string& folder : found.yearFolders) years.push_back(YearInSnapshot{folder, false, {}, {}});
        if (placer.linking() && linkYearFolders(household, snapshot, years, step, writer)) placer.stopLinking();
        for (YearInSnapshot& year : years) copyRestOfYearFolder(household, snapshot, year, placer, step);
        // The mark last, naming every file: a folder without it, or missing
        // any of them, is no snapshot.
        std::vector<std::string> files = found.files;
        for (const YearInSnapshot& year : years)
            for (const std::string& file : *year.files) files.push_back(year.name + "/" + file);
        step();
        writer.writeNewFile(temp / kSnapshotMarkName, markText(temp, name, files));
        // Copies and the mark reach the disk before the name does. Links
        // need no flush: a journalling file system keeps them in order with
        // the rename.
        for (const std::string& folder : found.yearFolders)
            if (placer.copied()) writer.syncFolder(temp / folder);
        writer.syncFolder(temp);
        step();
        writer.renameNoReplace(temp, backups / name);
    } catch (...) {
        try {
            FileWriter(options.fault).removeAll(temp);
        } catch (const FatalError&) {
            // the next start removes it
        }
        throw;
    }
    writer.syncFolder(backups);
    return placer.copied();
}

void copyYearFolder(const fs::path& from, const fs::path& to, FileWriter& writer, const SnapshotOptions& options) {
    const auto step = [&] {
        if (options.beforeStep) options.beforeStep();
    };
    step();
    writer.makeFolder(to);
    for (const std::string& file : yearFolderFiles(from)) {
        step();
        copyFile(from / file, to / file, writer);
    }
    writer.syncFolder(to);
}

}  // namespace mabu
