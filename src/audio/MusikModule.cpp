#include "audio/MusikModule.h"

#include "platform/TextFile.h"

namespace zelmora {

bool MusikModule::deviceOpen() {
    return MixerDevice::open();
}

const std::string& MusikModule::deviceError() {
    return MixerDevice::error();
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
    if (!MixerDevice::play(chunk)) return false;
    // Reloading the images at a new game does not cut short the sound playing.
    playing_ = image;
    return true;
}

}  // namespace zelmora
