#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "audio/MixerDevice.h"
#include "audio/SoundImage.h"

namespace zelmora {

// Loads sound files whole and plays them from memory without waiting: one sound at a time,
// the newest cutting short the one playing. Every failure is silence.
class MusikModule {
  public:
    // Tells whether sounds are on; read at every play.
    using MusicSwitch = std::function<bool()>;

    // The flag every caller passes: return at once while the sound plays.
    static constexpr int16_t SND_ASYNC = 1;

    // Without a switch, sounds are on.
    void setMusicSwitch(MusicSwitch musicOn) { musicOn_ = std::move(musicOn); }

    // The file's exact bytes; an empty image if it is missing or cannot be read.
    static SoundImage Load_Sound(const std::string& path);

    // Starts the image and returns at once; true when a sound was started. Silent for an empty
    // image, with music off, without an audio device, and for bytes that are no playable sound.
    // Playing is always asynchronous, whatever the flags.
    bool Play_Sound(const SoundImage& image, int16_t flags = SND_ASYNC);

    // Opens the audio device at the first call in the process; a failure is final, so a
    // machine without sound stays quiet instead of retrying at every play.
    static bool deviceOpen();

    // Why the device could not be opened (SDL's own words), empty while it is open. Nothing of
    // it is ever printed: the player meets silence, a developer finds the reason here.
    static const std::string& deviceError();

    // Lets the device rest while no sound plays (see MixerDevice), the poster running the looks
    // whether all is quiet on the thread that plays the sounds; an empty poster ends the rests.
    static void letDeviceRest(MixerDevice::Poster post) { MixerDevice::setPoster(std::move(post)); }
    // True while the device rests: SDL's audio thread sleeps until the next sound.
    static bool deviceResting() { return MixerDevice::resting(); }

  private:
    MusicSwitch musicOn_;
    SoundImage playing_;  // the last sound started, kept alive until the next replaces it
};

}  // namespace zelmora
