#include "platform/sdl/beep_sound.h"

#include "platform/files.h"
#include "platform/services.h"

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
    if (sys::isTerminal(sys::StandardStream::Error))
        sys::writeAll(sys::standardStream(sys::StandardStream::Error), "\a");
}

#ifndef _WIN32
// ALSA prints its own lines ("cannot find card '0'") to stderr while SDL
// looks for a device; a machine without sound is no error. SDL loads the
// library by name when it looks, which gives it this same handle.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

sys::LoadedModule silenceAlsa() {
    sys::LoadedModule alsa("libasound.so.2");
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(alsa.symbol("snd_lib_error_set_handler"))) set(quietAlsa);
    return alsa;
}
#endif  // Windows' sound needs no ALSA

}  // namespace

BeepSound::BeepSound() : tone_(squareTone()) { thread_ = std::thread([this] { run(); }); }

BeepSound::~BeepSound() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BeepSound::play() {
    {
        std::lock_guard lock(mutex_);
        ++pending_;
    }
    wake_.notify_one();
}

void BeepSound::run() {
    std::unique_lock lock(mutex_);
    const auto due = [this] { return stopping_ || pending_ > 0; };
    while (!stopping_) {
        if (pending_ > 0) {
            const int beeps = pending_;
            pending_ = 0;
            lock.unlock();
            sound(beeps);
            lock.lock();
        } else if (device_ == 0) {
            wake_.wait(lock, due);
        } else {
            // Close once the queue has played out, unless another beep comes.
            const Uint32 queued = SDL_GetQueuedAudioSize(device_);
            const Milliseconds left{queued * 1000LL / (kRate * sizeof(std::int16_t))};
            if (wake_.wait_for(lock, left + kDrainMargin, due)) continue;
            if (SDL_GetQueuedAudioSize(device_) > 0) continue;
            lock.unlock();
            close();
            lock.lock();
        }
    }
    lock.unlock();
    close();
    // SDL keeps per-thread data (its error text) for threads it did not
    // start; this one is ours, so it gives that back itself.
    SDL_TLSCleanup();
}

void BeepSound::sound(int beeps) {
    if (!open()) {
        terminalBell();
        return;
    }
    for (int i = 0; i < beeps && SDL_GetQueuedAudioSize(device_) < kMaxQueuedBytes; ++i)
        SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(device_, 0);
}

bool BeepSound::open() {
    if (device_ != 0) return true;
    // A machine without sound stays without it; do not retry every beep.
    if (soundless_) return false;
#ifndef _WIN32
    if (!alsaLooked_) {
        alsa_ = silenceAlsa();
        alsaLooked_ = true;
    }
#endif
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

}  // namespace mabu::sdl
