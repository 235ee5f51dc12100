#pragma once
// Notices SIGHUP (the terminal or session went away) so the program can end
// like a closed window. SIGINT and SIGTERM need no watch: SDL turns them into
// its quit event itself.
//
// A handler that only sets a flag would not end SDL's event wait, which
// resumes after the interruption; the hangup would be seen only when the
// wait next times out, up to a minute later. So SIGHUP is blocked and a
// small thread takes it with sigwait and reports it at once.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace mabu::desktop {

class HangupWatch {
public:
    // Blocks SIGHUP in this thread; threads started later inherit the block.
    // A hangup that is ignored (nohup) stays ignored.
    HangupWatch();
    // Stops listening and puts the old signal mask back.
    ~HangupWatch();
    HangupWatch(const HangupWatch&) = delete;
    HangupWatch& operator=(const HangupWatch&) = delete;

    // Calls onHangup from the listening thread for each hangup; call once.
    void listen(std::function<void()> onHangup);
    void stop();

private:
    bool active_ = false;
    sigset_t oldMask_{};
    std::atomic<bool> stopping_{false};
    std::thread listener_;
};

}  // namespace mabu::desktop
