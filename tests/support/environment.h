#pragma once
// Setting a variable of the test process's own environment, on both
// systems (Windows' C runtime has no setenv).
#include <cstdlib>

namespace mabu::test {

inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

}  // namespace mabu::test
