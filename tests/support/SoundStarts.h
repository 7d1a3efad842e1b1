#pragma once

namespace zelmora {

// How many sounds the mixer has started in this process since the counter was made: the test
// programs that link SoundStarts.cpp reach SDL_mixer's Mix_PlayChannel through it (the linker's
// --wrap, see zelmora_count_sound_starts), so every sound the game sets playing is counted where
// it reaches the mixer, and the game keeps no count of its own for the tests.
class SoundStarts {
  public:
    SoundStarts() : first_(total()) {}
    int count() const { return total() - first_; }
    // Every start the mixer accepted in this process.
    static int total();

  private:
    int first_;
};

}  // namespace zelmora
