#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameEvents.h"

namespace zelmora {

// Records what the game tells its controller, in order.
class FakeGameEvents : public GameEvents {
  public:
    std::vector<Sound> sounds;
    std::vector<int32_t> landings;  // the score each landing reported

    void soundPlayed(Sound sound) override { sounds.push_back(sound); }
    void figureLanded(int32_t score) override { landings.push_back(score); }
};

}  // namespace zelmora
