#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace zelmora {

// A sound file's exact bytes as loaded, shared by every copy of the image. The samples are
// decoded for the open audio device once, at the first play, and freed with the last copy.
class SoundImage {
  public:
    SoundImage() = default;
    explicit SoundImage(std::string bytes);

    const std::string& bytes() const;
    bool empty() const { return bytes().empty(); }

    // The decoded chunk, or null when the bytes are no playable sound or no device is open (the
    // samples are converted to the device's format). Decoding is tried once per image.
    Mix_Chunk* chunk() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zelmora
