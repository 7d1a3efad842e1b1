#pragma once

#include <cstdint>
#include <string>

#include "audio/MusikModule.h"
#include "audio/SoundImage.h"
#include "engine/GameElements.h"

namespace zelmora {

// The game's seven sound images, read whole from the program folder's "sound" subfolder at
// every start of a game, and played by number.
class SoundSet {
  public:
    explicit SoundSet(MusikModule& musik) : musik_(musik) {}

    // Reads all seven files again; a file that cannot be read leaves its image empty.
    void load(const std::string& programFolder);

    // The image of a sound number (1 sndZelmora, 2 sndDown, 3 sndLeft, 4 sndRight, 5 sndRotate,
    // 6 sndDrop, 7 sndDelLine); null for any other number.
    const SoundImage* image(int n) const;

    // True when a sound was started; any number outside 1..7 does nothing.
    bool Play_Sound_Number(uint8_t n);
    bool play(Sound sound) { return Play_Sound_Number(static_cast<uint8_t>(sound)); }

    SoundImage sndDown;
    SoundImage sndLeft;
    SoundImage sndRight;
    SoundImage sndRotate;
    SoundImage sndDrop;
    SoundImage sndDelLine;
    SoundImage sndZelmora;

  private:
    MusikModule& musik_;
};

}  // namespace zelmora
