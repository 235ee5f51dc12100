#pragma once
// The month's memo file "memoMM": 31 records of 70 bytes, day d at
// (d - 1) * 70.
#include <filesystem>
#include <string>

#include "store/files/file_io.h"
#include "store/records/tables.h"

namespace mabu {

constexpr std::size_t kMemoFileBytes = kMemoBytes * kMemoDays;  // 2,170

// A missing file (in an existing year folder) is created as 31 empty
// records. Anything but a regular file of exactly kMemoFileBytes is not a
// memo file: FatalError(PathFileAccessError), and it is left as it is.
MonthMemos loadMemos(const std::filesystem::path& root, int year, int month, WriteFault fault = {});
// Each text padded with spaces or cut to 70 bytes.
void saveMemos(const std::filesystem::path& root, int year, int month, const MonthMemos& memos,
               WriteFault fault);

// The 31 records of a memo file's bytes; any other length is
// FatalError(PathFileAccessError).
MonthMemos parseMemoFile(std::string_view content);
// The file's bytes for the memos.
std::string memoFileText(const MonthMemos& memos);

}  // namespace mabu
