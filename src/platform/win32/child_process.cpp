/*
 * Starts a child program on given standard streams. The program and its arguments are quoted into
 * one command line, the environment is joined into one block, and an attribute list names the
 * handles the child may inherit; CreateProcessW then takes all of these, so their buffers must
 * live until it returns.
 */
#include "platform/win32/child_process.h"

#include <algorithm>

#include "platform/win32/wide_text.h"

namespace mabu::win32 {
namespace {

// One argument quoted as the C runtime's parser reads it back: backslashes
// are literal except before a quote, where they and the quote are escaped.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    // An empty argument needs quotes too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // The held backslashes are written once the next character is known: one before a quote
        // becomes three, one before a letter stays one.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote follows, so a trailing run is doubled to keep that quote from being
    // escaped.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

}  // namespace

bool startChild(const std::wstring& program, bool searchPath, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, const std::filesystem::path& folder,
                const ChildStreams& streams, PROCESS_INFORMATION& process) {
    std::wstring line;
    appendQuoted(line, program);
    for (const std::string& a : args) appendQuoted(line, toWide(a));
    std::wstring block;
    for (const std::string& e : environment) {
        block += toWide(e);
        block += L'\0';
    }
    // A further null ends the block. It is passed even without entries, so the child does not take
    // over this process's variables.
    block += L'\0';

    // Each stream's handle once (the list takes no repeats), and only
    // those: not the files this process (or another thread) has open.
    std::vector<HANDLE> handed;
    for (const HANDLE h : {streams.input, streams.output, streams.error})
        if (h != nullptr && h != INVALID_HANDLE_VALUE && std::find(handed.begin(), handed.end(), h) == handed.end())
            handed.push_back(h);
    SIZE_T size = 0;
    // This call only asks for the size; its failure is expected.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attributeBytes(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBytes.data());
    // The list keeps a pointer to the handles, not a copy. They must already be inheritable.
    const bool listed = !handed.empty() && InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
                        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed.data(),
                                                  handed.size() * sizeof(HANDLE), nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams.input;
    startup.StartupInfo.hStdOutput = streams.output;
    startup.StartupInfo.hStdError = streams.error;
    startup.lpAttributeList = listed ? attributes : nullptr;
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const std::wstring start = folder.empty() ? std::wstring() : folder.wstring();
    process = {};
    // The command line is passed as a writable buffer because CreateProcessW may change it.
    const BOOL started = CreateProcessW(searchPath ? nullptr : program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        flags, block.data(), start.empty() ? nullptr : start.c_str(),
                                        &startup.StartupInfo, &process);
    // Saved first, since the cleanup may overwrite the last error.
    const DWORD error = started ? 0 : GetLastError();
    if (listed) DeleteProcThreadAttributeList(attributes);
    if (!started) SetLastError(error);
    return started;
}

}  // namespace mabu::win32
