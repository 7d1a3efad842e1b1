#pragma once

#include <cstdint>

#include "engine/GameElements.h"

namespace zelmora {

// What happens in the game that is not the window's to show. The game's controller receives it:
// it makes the sounds heard and places the running score against the records.
class GameEvents {
  public:
    virtual ~GameEvents() = default;

    // A move, a drop, a landing, a removal or a Zelmora figure coming next sounded.
    virtual void soundPlayed(Sound sound) = 0;
    // A figure landed. `score` is the running score in whole points, the landed figure's
    // Zelmora bonus not yet in it.
    virtual void figureLanded(int32_t score) = 0;
};

}  // namespace zelmora
