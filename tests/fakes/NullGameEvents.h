#pragma once

#include "engine/GameEvents.h"

namespace zelmora {

// Hears nothing and keeps nothing: the engine measured alone.
class NullGameEvents final : public GameEvents {
  public:
    void soundPlayed(Sound) override {}
    void figureLanded(int32_t) override {}
};

}  // namespace zelmora
