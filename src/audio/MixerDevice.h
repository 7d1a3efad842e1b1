#pragma once

#include <functional>
#include <string>

struct Mix_Chunk;

namespace zelmora {

// The audio device the mixer plays on: one for the whole process, opened at the first need and
// kept open. While no sound plays it can rest. SDL's audio thread otherwise goes on mixing and
// writing silence at every buffer (about 86 times a second) for as long as the program runs, and
// a paused device is fed silence by that same loop. Resting, the thread that plays the sounds
// holds the device's lock, on which SDL's audio thread sleeps; the next sound is set playing under
// that lock and the lock let go, so the sound starts with the very next buffer the device mixes.
class MixerDevice {
  public:
    // Hands a task to the thread that plays the sounds, to run there soon after; it is called on
    // the mixer's own thread as well.
    using Poster = std::function<void(std::function<void()>)>;

    // Opens the device at the first call; a failure is final.
    static bool open();
    // Why the device could not be opened (SDL's own words), empty while it is open.
    static const std::string& error();

    // Starts the chunk on the one channel, in place of the one playing; false when the mixer
    // refuses it (a resting device then rests on).
    static bool play(Mix_Chunk* chunk);

    // With a poster the device rests from the end of each sound to the start of the next; with
    // none it never rests (and one resting wakes now). Called on the thread that plays the sounds.
    static void setPoster(Poster post);
    static bool resting();

  private:
    static void channelFinished(int channel);
    static void restIfSilent();
    static void wake();
};

}  // namespace zelmora
