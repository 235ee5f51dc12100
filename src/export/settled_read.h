#pragma once
// Reading several files that another program may be changing meanwhile: a
// read counts only when nothing it depends on changed while it ran.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mabu {

// What a save or a move changes in one file: its presence, identity, size
// and time.
struct FileStamp {
    bool present = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& path);

// The first stamp is the move record's: while it is there, a line may
// stand in both months or in neither.
using StampsOf = std::function<std::vector<FileStamp>()>;

struct ReadPatience {
    // A move record that stays the same this long was left by a killed
    // program; its next start finishes the move.
    std::chrono::milliseconds staleMove{1000};
    // A household still changing after this is not read at all, rather
    // than read half before and half after a change.
    std::chrono::milliseconds changing{10000};
    std::chrono::milliseconds pause{5};
};

// The household kept changing for the whole of ReadPatience::changing.
struct UnsettledRead : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class ReadState { Settled, StaleMove };

// Calls `read` until one ran while no file changed and no move was under
// way; or, beside a move record that stood still for
// ReadPatience::staleMove, gives the last read as it is. Throws
// UnsettledRead.
ReadState settledRead(const StampsOf& stamps, const std::function<void()>& read, const ReadPatience& patience);

}  // namespace mabu
