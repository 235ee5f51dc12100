/*
 * Asks Windows for the user's Documents folder and derives the household's path from it, passing
 * on a missing answer as nullopt.
 */
#include "platform/win32/documents_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace mabu::win32 {

std::optional<std::filesystem::path> documentsFolder() {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    // An empty path counts as none.
    if (SUCCEEDED(result) && path && *path) folder = std::filesystem::path(path);
    CoTaskMemFree(path);  // owed even when the call failed
    return folder;
}

std::optional<std::filesystem::path> documentsHousehold() {
    auto folder = documentsFolder();
    // Only the path is built; no folder is created.
    if (folder) *folder /= L"まねきのはこ";
    return folder;
}

}  // namespace mabu::win32
