#include "audio/SoundImage.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <limits>

namespace zelmora {

struct SoundImage::State {
    std::string bytes;
    Mix_Chunk* chunk = nullptr;
    bool decoded = false;

    explicit State(std::string b) : bytes(std::move(b)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    ~State() {
        if (!chunk) return;
        // The mixer reads a playing chunk from its own thread: stop it before it goes.
        const int channels = Mix_AllocateChannels(-1);
        for (int channel = 0; channel < channels; ++channel) {
            if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
        }
        Mix_FreeChunk(chunk);
    }
};

SoundImage::SoundImage(std::string bytes) {
    if (!bytes.empty()) state_ = std::make_shared<State>(std::move(bytes));
}

const std::string& SoundImage::bytes() const {
    static const std::string none;
    return state_ ? state_->bytes : none;
}

Mix_Chunk* SoundImage::chunk() const {
    if (!state_) return nullptr;
    if (!state_->decoded && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        state_->decoded = true;
        const std::string& bytes = state_->bytes;
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            return nullptr;
        }
        // The chunk holds its own converted copy; the memory stream only lives for the decode.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (stream) state_->chunk = Mix_LoadWAV_RW(stream, 1);
    }
    return state_->chunk;
}

}  // namespace zelmora
