/*
 * Ties each sound image to its file through a table of member pointers and to its number through a
 * switch, so playing a number is a lookup and one call to the shared MusikModule.
 */
#include "audio/SoundSet.h"

#include <array>
#include <utility>

namespace zelmora {

void SoundSet::load(const std::string& programFolder) {
    // In the order the files are read; the names are exact, letter case included.
    const std::array<std::pair<SoundImage SoundSet::*, const char*>, 7> files{{
        {&SoundSet::sndDown, "down1.WAV"},
        {&SoundSet::sndLeft, "left1.wav"},
        {&SoundSet::sndRight, "right1.wav"},
        {&SoundSet::sndRotate, "rotate1.wav"},
        {&SoundSet::sndDrop, "drop1.wav"},
        {&SoundSet::sndDelLine, "dellin1.wav"},
        {&SoundSet::sndZelmora, "zelmora1.wav"},
    }};
    std::string folder = programFolder;
    // An empty folder gets no slash, which keeps the path relative: "" gives "sound/down1.WAV",
    // while "game" and "game/" both give "game/sound/down1.WAV".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += "sound/";
    for (const auto& [field, name] : files) this->*field = MusikModule::Load_Sound(folder + name);
}

// The pointer refers to a member of this set, so it must not outlive the set, and a later load
// changes the image behind it.
const SoundImage* SoundSet::image(int n) const {
    switch (n) {
        case 1:
            return &sndZelmora;
        case 2:
            return &sndDown;
        case 3:
            return &sndLeft;
        case 4:
            return &sndRight;
        case 5:
            return &sndRotate;
        case 6:
            return &sndDrop;
        case 7:
            return &sndDelLine;
        default:
            return nullptr;
    }
}

bool SoundSet::Play_Sound_Number(uint8_t n) {
    const SoundImage* sound = image(n);
    // The null test must come first; an empty image passes it and is turned down by Play_Sound.
    return sound && musik_.Play_Sound(*sound, MusikModule::SND_ASYNC);
}

}  // namespace zelmora
