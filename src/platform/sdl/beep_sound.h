#pragma once
// The beep: a short 2 kHz tone through SDL audio, like the old machine's
// buzzer. Without a sound device it is the terminal bell or nothing.
#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/programs.h"

namespace mabu::sdl {

// Opening a sound device takes from a few to a hundred milliseconds (more
// where there is none to find), so the device is opened, fed and closed on
// a thread of its own and a beep never holds up the screen or the keys. The
// device is closed again once the tone has played: SDL2 keeps feeding an
// open device and its audio layer polls for devices, which would cost time
// while idle. Between beeps the thread sleeps.
class BeepSound {
public:
    BeepSound();
    ~BeepSound();
    BeepSound(const BeepSound&) = delete;
    BeepSound& operator=(const BeepSound&) = delete;

    // Returns at once; the tone follows.
    void play();

private:
    void run();
    void sound(int beeps);  // on the thread
    bool open();
    void close();

    std::vector<std::int16_t> tone_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int pending_ = 0;
    bool stopping_ = false;
    // The thread's own.
    bool soundless_ = false;
    bool alsaLooked_ = false;
    sys::LoadedModule alsa_;  // the sound library, kept loaded while silenced
    SDL_AudioDeviceID device_ = 0;
    std::thread thread_;
};

}  // namespace mabu::sdl
