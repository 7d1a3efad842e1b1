#pragma once

#include "engine/GameEvents.h"

namespace zelmora {

// Hears nothing and keeps nothing: the engine measured alone.
class NullGameEvents final : public GameEvents {
  public:
    void soundPlayed(Sound) override {}
    void figureLanded(int32_t) override {}
    void levelRose(int16_t) override {}
    void levelFlashDone() override {}
    void lineBonusBlinks() override {}
    void lineBonusBlinkDone() override {}
    void gamePaused(bool) override {}
    void gameOver() override {}
    void demoStepped(int32_t) override {}
};

}  // namespace zelmora
