/*
 * Refuses a household at start if a year folder is a symbolic link or something the program must
 * write is not writable. Links are looked for in every year folder, while write access is tested
 * only for the root and the given year and month. The tests run from the outside in, so the
 * message names the outermost entry that fails.
 */
#include "store/household/start_checks.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The system's message with the entry named after it, on the screen too.
[[noreturn]] void refuse(ErrorCode code, const std::string& what) {
    throw FatalError(std::string(errorText(code)) + "(ERR=" + std::to_string(static_cast<int>(code)) + "): " + what);
}

std::string inside(const fs::path& root, const fs::path& path) { return path.lexically_relative(root).string(); }

}  // namespace

void checkHouseholdAtStart(const fs::path& root, int year, int month, const WriteFault& fault) {
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (yearOfFolderName(name) && it->is_symlink(typeError))
            refuse(ErrorCode::PathFileAccessError, name + " はシンボリックリンクです（リンク先には書き込みません）");
    }
    FileWriter writer(fault);
    const auto mustWrite = [&](const fs::path& path) {
        try {
            writer.checkWritable(path);
        } catch (const FatalError& e) {
            // The root relative to itself would print as ".", so it is shown by its full path.
            refuse(e.code(), path == root ? root.string() : inside(root, path));
        }
    };
    mustWrite(root);
    const fs::path area = yearDirPath(root, year);
    if (!fs::is_directory(area, ec)) return;  // made at start, in a folder that can be written
    mustWrite(area);
    // Files not there yet are passed over. symlink_status looks at the entry itself, so a link
    // whose target is gone still counts as present and is tested.
    for (const fs::path& file : {budgetPath(root, year), actualsPath(root, year), ledgerPath(root, year, month),
                                 memoPath(root, year, month)})
        if (fs::exists(fs::symlink_status(file, ec))) mustWrite(file);
}

}  // namespace mabu
