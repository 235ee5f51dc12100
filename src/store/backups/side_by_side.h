#pragma once
// Work on a few threads at once, for jobs the kernel can take side by side
// (directory operations in different folders).
#include <cstddef>
#include <functional>

namespace mabu {

// Calls work(i) once for each i below count, on up to `threads` threads,
// the caller's among them (fewer when no more can be started). The first
// exception stops what has not started yet; once every thread has ended,
// the exception of the lowest i is thrown.
void forEachSideBySide(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

}  // namespace mabu
