#include "audio/MusikModule.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/AlsaMessages.h"
#include "platform/TextFile.h"

namespace zelmora {
namespace {

// All sounds share one channel, so starting one stops the one before.
constexpr int kChannel = 0;

std::string& openError() {
    static std::string error;
    return error;
}

bool openDevice() {
    // SDL would otherwise take SIGINT and SIGTERM for an event queue nobody reads, and the game
    // could no longer be ended by the system or from a terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        openError() = SDL_GetError();
        return false;
    }
    // A machine without sound is silent, not noisy: ALSA would print its search for a card.
    AlsaMessages::holdBack();
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) < 0) {
        openError() = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    AlsaMessages::letThrough();
    Mix_AllocateChannels(1);
    return true;
}

}  // namespace

bool MusikModule::deviceOpen() {
    // The device stays open for the rest of the process; chunks may be freed at any time.
    static const bool open = openDevice();
    return open;
}

const std::string& MusikModule::deviceError() {
    deviceOpen();
    return openError();
}

SoundImage MusikModule::Load_Sound(const std::string& path) {
    // Far above the few kilobytes an effect takes; a larger file plays as silence.
    constexpr size_t kMaxSoundBytes = 32u << 20;
    auto bytes = readWholeFile(path, kMaxSoundBytes);
    if (!bytes) return {};
    return SoundImage(std::move(*bytes));
}

bool MusikModule::Play_Sound(const SoundImage& image, int16_t /*flags*/) {
    if (image.empty()) return false;
    if (musicOn_ && !musicOn_()) return false;
    if (!deviceOpen()) return false;
    Mix_Chunk* chunk = image.chunk();
    if (!chunk) return false;
    if (Mix_PlayChannel(kChannel, chunk, 0) < 0) return false;
    // Reloading the images at a new game does not cut short the sound playing.
    playing_ = image;
    ++starts_;
    return true;
}

}  // namespace zelmora
