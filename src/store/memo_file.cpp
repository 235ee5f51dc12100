/*
 * Turns a month's memo file into 31 fixed-width day texts and back. Loading reads the file, or
 * creates it empty, and parses the bytes; saving reads the old content again, lays the texts over
 * it and replaces the file.
 */
#include "store/memo_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/data_paths.h"
#include "store/file_error.h"

namespace mabu {

namespace fs = std::filesystem;

MonthMemos parseMemoFile(std::string_view content) {
    MonthMemos memos;
    for (int day = 1; day <= MemoDays; ++day) {
        // With 100 bytes, day 2 starts at 70 and gets 30 bytes plus 40 spaces; day 3 starts at 140
        // and is blank. The test on offset keeps substr from throwing past the end.
        const std::size_t offset = static_cast<std::size_t>(day - 1) * MemoBytes;
        std::string text(offset < content.size() ? content.substr(offset, MemoBytes) : std::string_view{});
        text.resize(MemoBytes, ' ');
        memos.texts[static_cast<std::size_t>(day)] = std::move(text);
    }
    return memos;
}

std::string memoFileText(const MonthMemos& memos, std::string content) {
    // Only grows the content, so a longer file keeps its tail and each replace below covers a full
    // record.
    if (content.size() < MemoFileBytes) content.resize(MemoFileBytes, ' ');
    for (int day = 1; day <= MemoDays; ++day) {
        std::string text = memos.texts[static_cast<std::size_t>(day)].substr(0, MemoBytes);
        text.resize(MemoBytes, ' ');
        content.replace(static_cast<std::size_t>(day - 1) * MemoBytes, MemoBytes, text);
    }
    return content;
}

MonthMemos loadMemos(const fs::path& root, int year, int month) {
    const fs::path path = memoPath(root, year, month);
    auto content = readDataFileIfPresent(path);
    if (!content) {
        // Only the file may be missing; a missing folder fails here.
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!fd.isOpen()) throwFileError(errno);
        fd.close();
        content.emplace();
    }
    return parseMemoFile(*content);
}

void saveMemos(const fs::path& root, int year, int month, const MonthMemos& memos, WriteFault fault) {
    const fs::path path = memoPath(root, year, month);
    FileWriter(fault).replaceFile(path, memoFileText(memos, readDataFileIfPresent(path).value_or(std::string{})));
}

}  // namespace mabu
