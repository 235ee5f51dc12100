/*
 * Repeats a read until the stamps before and after it agree and no move record is present, or
 * throws when patience runs out. The stamps have to cover every file the read depends on, with the
 * move record first, or a change goes unnoticed.
 */
#include "export/settled_read.h"

#include <optional>
#include <thread>

#include "platform/files.h"

namespace mabu {

FileStamp stampOf(const std::filesystem::path& path) {
    sys::FileInfo info;
    // A failed lookup counts as absent, and two absent stamps compare equal.
    if (sys::pathInfo(path, true, info) != 0) return {};
    return {true, info.device, info.file, info.size, info.seconds, info.nanoseconds};
}

ReadState settledRead(const StampsOf& stamps, const std::function<void()>& read, const ReadPatience& patience) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The move record last seen, and since when it has stood unchanged.
    std::optional<FileStamp> move;
    Clock::time_point moveSince = start;
    for (;;) {
        const std::vector<FileStamp> before = stamps();
        read();
        const bool unchanged = stamps() == before;
        const Clock::time_point now = Clock::now();
        if (unchanged && !before.front().present) return ReadState::Settled;
        if (before.front().present) {
            // A new or altered record starts the wait again.
            if (move != before.front()) {
                move = before.front();
                moveSince = now;
            } else if (unchanged && now - moveSince >= patience.staleMove) {
                return ReadState::StaleMove;
            }
        }
        // Tested after the read, so one read runs even with no patience.
        if (now - start >= patience.changing)
            throw UnsettledRead("the household's months kept changing while they were read");
        std::this_thread::sleep_for(patience.pause);
    }
}

}  // namespace mabu
