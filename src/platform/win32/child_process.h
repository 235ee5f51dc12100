#pragma once
// Starting a program on Windows: its command line quoted as the C runtime
// reads it back, its environment as a block of UTF-16, its standard streams
// on the handles given, and no other handle of this process inherited.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mabu::win32 {

struct ChildStreams {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};

// `program` is the command line's first word; with `searchPath` it is
// looked for as a command's first word is (along PATH), else it is the
// file started. Arguments and environment ("NAME=value") are UTF-8; an
// empty `folder` is this process's. False, GetLastError() telling why,
// when it cannot start; else `process` holds its handles, the caller's to
// close.
bool startChild(const std::wstring& program, bool searchPath, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, const std::filesystem::path& folder,
                const ChildStreams& streams, PROCESS_INFORMATION& process);

}  // namespace mabu::win32
