#include "audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstring>
#include <mutex>
#include <utility>

#include "audio/AlsaMessages.h"

namespace zelmora {
namespace {

// All sounds share one channel, so starting one stops the one before.
constexpr int kChannel = 0;
// More than SDL can have open at once.
constexpr SDL_AudioDeviceID kMaxDeviceId = 32;

struct State {
    std::string error;
    SDL_AudioDeviceID device = 0;  // the mixer's device, 0 where it cannot rest
    bool resting = false;          // the playing thread holds the device's lock
    std::mutex posterLock;         // the mixer's thread reads the poster
    MixerDevice::Poster poster;
};

// Never destroyed: SDL's audio thread may still end a sound while the process exits.
State& state() {
    static State* const s = new State;
    return *s;
}

using Playing = std::array<bool, kMaxDeviceId + 1>;

Playing devicesPlaying() {
    Playing playing{};
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        playing[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    return playing;
}

// The mixer does not say which device it opened: the one that plays after the open and did not
// before. 0 if that is not exactly one.
SDL_AudioDeviceID deviceOpenedSince(const Playing& before) {
    const Playing after = devicesPlaying();
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
        if (!after[id] || before[id]) continue;
        if (found != 0) return 0;
        found = id;
    }
    return found;
}

// The drivers that feed the device from SDL's own audio thread, which can sleep on the lock.
// The others (PipeWire, JACK) call the mixer from a thread of their sound server's library,
// which must not be held up; there the device never rests.
bool feedsFromItsOwnThread(const char* driver) {
    if (driver == nullptr) return false;
    for (const char* name : {"pulseaudio", "alsa", "sndio", "dsp", "disk", "dummy"})
        if (std::strcmp(driver, name) == 0) return true;
    return false;
}

}  // namespace

bool MixerDevice::open() {
    // The device stays open for the rest of the process; chunks may be freed at any time.
    static const bool opened = [] {
        State& s = state();
        // SDL would otherwise take SIGINT and SIGTERM for an event queue nobody reads, and the
        // game could no longer be ended by the system or from a terminal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            s.error = SDL_GetError();
            return false;
        }
        const Playing before = devicesPlaying();
        // A machine without sound is silent, not noisy: ALSA would print its search for a card.
        AlsaMessages::holdBack();
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) < 0) {
            s.error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        AlsaMessages::letThrough();
        Mix_AllocateChannels(1);
        if (feedsFromItsOwnThread(SDL_GetCurrentAudioDriver()))
            s.device = deviceOpenedSince(before);
        Mix_ChannelFinished(&MixerDevice::channelFinished);
        return true;
    }();
    return opened;
}

const std::string& MixerDevice::error() {
    open();
    return state().error;
}

bool MixerDevice::play(Mix_Chunk* chunk) {
    // A resting device is still locked here: the sound is in place before its thread wakes.
    if (Mix_PlayChannel(kChannel, chunk, 0) < 0) return false;
    wake();
    return true;
}

void MixerDevice::setPoster(Poster post) {
    State& s = state();
    bool none = false;
    {
        const std::lock_guard lock(s.posterLock);
        s.poster = std::move(post);
        none = !s.poster;
    }
    if (none)
        wake();
    else
        restIfSilent();
}

bool MixerDevice::resting() {
    return state().resting;
}

// On the mixer's thread at the natural end of a sound, on the playing thread when a sound is
// stopped or replaced: a look whether all is quiet is handed to the playing thread.
void MixerDevice::channelFinished(int) {
    State& s = state();
    const std::lock_guard lock(s.posterLock);
    if (s.poster) s.poster(&MixerDevice::restIfSilent);
}

void MixerDevice::restIfSilent() {
    State& s = state();
    if (s.resting || s.device == 0) return;
    {
        const std::lock_guard lock(s.posterLock);
        if (!s.poster) return;  // handed over before the rest was called off
    }
    // The lock waits for the mix in progress; what it mixed still plays out to its end.
    SDL_LockAudioDevice(s.device);
    if (Mix_Playing(-1) == 0) {
        s.resting = true;  // kept locked until the next sound
        return;
    }
    SDL_UnlockAudioDevice(s.device);
}

void MixerDevice::wake() {
    State& s = state();
    if (!s.resting) return;
    s.resting = false;
    SDL_UnlockAudioDevice(s.device);
}

}  // namespace zelmora
