#include "platform/sdl/beep_sound.h"

#include <unistd.h>

namespace mabu::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kFrequency = 2000;
constexpr Milliseconds kToneLength{100};
constexpr std::int16_t kLevel = 6000;
// The device buffers a little after the queue empties.
constexpr Milliseconds kDrainMargin{250};
constexpr Uint32 kMaxQueuedBytes = kRate * sizeof(std::int16_t) / 2;  // half a second

std::vector<std::int16_t> squareTone() {
    const int samples = kRate * static_cast<int>(kToneLength.count()) / 1000;
    std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        tone[static_cast<std::size_t>(i)] =
            (static_cast<long>(i) * 2 * kFrequency / kRate) % 2 == 0 ? kLevel : -kLevel;
    return tone;
}

void terminalBell() {
    if (::isatty(STDERR_FILENO)) {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bell, 1);
    }
}

}  // namespace

BeepSound::BeepSound() : tone_(squareTone()) {}

BeepSound::~BeepSound() { close(); }

bool BeepSound::open() {
    if (device_ != 0) return true;
    // A machine without sound stays without it; do not retry every beep.
    if (soundless_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundless_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        soundless_ = true;
    }
    return device_ != 0;
}

void BeepSound::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void BeepSound::play(Milliseconds now) {
    if (!open()) {
        terminalBell();
        return;
    }
    if (SDL_GetQueuedAudioSize(device_) < kMaxQueuedBytes) {
        SDL_QueueAudio(device_, tone_.data(),
                       static_cast<Uint32>(tone_.size() * sizeof(std::int16_t)));
    }
    SDL_PauseAudioDevice(device_, 0);
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    closeAt_ = now + Milliseconds{queued * 1000LL / (kRate * sizeof(std::int16_t))} + kDrainMargin;
}

std::optional<Milliseconds> BeepSound::nextCheck() const {
    if (device_ == 0) return std::nullopt;
    return closeAt_;
}

void BeepSound::maintain(Milliseconds now) {
    if (device_ == 0 || now < closeAt_) return;
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        closeAt_ = now + kDrainMargin;
        return;
    }
    close();
}

}  // namespace mabu::sdl
