/*
 * Blocks SIGHUP in the constructing thread and takes it on a listener thread that runs the
 * callback, until stop sets a flag and wakes that thread with a SIGHUP of its own.
 */
#include "platform/desktop/hangup_watch.h"

namespace mabu::desktop {
namespace {

sigset_t hangupSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

HangupWatch::HangupWatch() {
    struct sigaction current {};
    sigaction(SIGHUP, nullptr, &current);
    // With active_ left false, listen starts no thread and the destructor leaves the mask alone.
    if (current.sa_handler == SIG_IGN) return;
    const sigset_t set = hangupSet();
    active_ = pthread_sigmask(SIG_BLOCK, &set, &oldMask_) == 0;
}

HangupWatch::~HangupWatch() {
    stop();
    if (active_) pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

void HangupWatch::listen(std::function<void()> onHangup) {
    if (!active_ || listener_.joinable()) return;
    listener_ = std::thread([this, onHangup = std::move(onHangup)] {
        const sigset_t set = hangupSet();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (stopping_) return;
            onHangup();
        }
    });
}

void HangupWatch::stop() {
    if (!listener_.joinable()) return;
    // Set before the signal goes out, so the woken listener returns instead of reporting a hangup.
    stopping_ = true;
    // Wakes the listener's sigwait; the signal is aimed at that thread only.
    pthread_kill(listener_.native_handle(), SIGHUP);
    listener_.join();
}

}  // namespace mabu::desktop
