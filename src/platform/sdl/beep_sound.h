#pragma once
// The beep: a short 2 kHz tone through SDL audio, like the old machine's
// buzzer. Without a sound device it is the terminal bell or nothing.
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace mabu::sdl {

class BeepSound {
public:
    BeepSound();
    ~BeepSound();
    BeepSound(const BeepSound&) = delete;
    BeepSound& operator=(const BeepSound&) = delete;

    void play(Milliseconds now);
    // While a tone plays, when to look again so the device can be closed.
    std::optional<Milliseconds> nextCheck() const;
    // Closes the device once the tone has played: SDL2 keeps feeding an
    // open device even when paused, and its audio layer polls for devices,
    // both of which would cost time while idle.
    void maintain(Milliseconds now);

private:
    bool open();
    void close();

    bool soundless_ = false;
    SDL_AudioDeviceID device_ = 0;
    Milliseconds closeAt_{0};
    std::vector<std::int16_t> tone_;
};

}  // namespace mabu::sdl
