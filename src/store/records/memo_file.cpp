#include "store/records/memo_file.h"

#include "base/fatal_error.h"
#include "store/files/data_paths.h"

namespace mabu {

namespace fs = std::filesystem;

MonthMemos parseMemoFile(std::string_view content) {
    // Only what the program writes is a memo file: a file of any other
    // length (a link to some other file among them) is never taken, so it
    // is never written over either.
    if (content.size() != kMemoFileBytes) throw FatalError(ErrorCode::PathFileAccessError);
    MonthMemos memos;
    for (int day = 1; day <= kMemoDays; ++day)
        memos.texts[static_cast<std::size_t>(day)] =
            std::string(content.substr(static_cast<std::size_t>(day - 1) * kMemoBytes, kMemoBytes));
    return memos;
}

std::string memoFileText(const MonthMemos& memos) {
    std::string content;
    content.reserve(kMemoFileBytes);
    for (int day = 1; day <= kMemoDays; ++day) {
        std::string text = memos.texts[static_cast<std::size_t>(day)].substr(0, kMemoBytes);
        text.resize(kMemoBytes, ' ');
        content += text;
    }
    return content;
}

MonthMemos loadMemos(const fs::path& root, int year, int month, WriteFault fault) {
    const fs::path path = memoPath(root, year, month);
    auto content = readDataFileIfPresent(path);
    if (!content) {
        // Only the file may be missing; a missing folder fails here.
        content = std::string(kMemoFileBytes, ' ');
        FileWriter(std::move(fault)).replaceFile(path, *content);
    }
    return parseMemoFile(*content);
}

void saveMemos(const fs::path& root, int year, int month, const MonthMemos& memos, WriteFault fault) {
    FileWriter(std::move(fault)).replaceFile(memoPath(root, year, month), memoFileText(memos));
}

}  // namespace mabu
