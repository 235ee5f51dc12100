#pragma once
// The month's memo file "memoMM": 31 records of 70 bytes, day d at
// (d - 1) * 70.
#include <filesystem>
#include <string>

#include "store/file_io.h"
#include "store/tables.h"

namespace mabu {

constexpr std::size_t MemoFileBytes = MemoBytes * MemoDays;  // 2,170

// A missing file (in an existing year folder) is created empty; records the
// file does not hold, wholly or in part, read as spaces. Anything but a
// regular file of at most MaxDataFileBytes is FatalError(PathFileAccessError).
MonthMemos loadMemos(const std::filesystem::path& root, int year, int month);
// Each text padded with spaces or cut to 70 bytes; bytes past record 31
// stay as they were.
void saveMemos(const std::filesystem::path& root, int year, int month, const MonthMemos& memos,
               WriteFault fault);

MonthMemos parseMemoFile(std::string_view content);
// The file's new content: the records over the old content.
std::string memoFileText(const MonthMemos& memos, std::string oldContent);

}  // namespace mabu
