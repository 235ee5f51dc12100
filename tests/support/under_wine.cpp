#include "support/under_wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mabu::test {

// Wine's ntdll has a call of its own that Windows' has not.
bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace mabu::test
