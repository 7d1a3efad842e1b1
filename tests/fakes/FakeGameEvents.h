#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameEvents.h"

namespace zelmora {

// Records what the game tells its controller, in order, and keeps the schedule as the controller
// would: which of the game's timers would run after what the game reported.
class FakeGameEvents : public GameEvents {
  public:
    std::vector<Sound> sounds;
    std::vector<int32_t> landings;    // the score each landing reported
    bool gravity = false;             // tmrDown
    bool levelFlashing = false;       // tmrLevel
    bool lineBonusBlinking = false;   // tmrMigCountLines
    std::vector<int16_t> levels;      // every level the game reported rising to
    std::vector<int32_t> demoDelays;  // every delay until the next demo step, in order
    int switches = 0;                 // reports that start or stop a timer

    void soundPlayed(Sound sound) override { sounds.push_back(sound); }
    void figureLanded(int32_t score) override { landings.push_back(score); }
    void levelRose(int16_t level) override {
        levels.push_back(level);
        levelFlashing = true;
        ++switches;
    }
    void levelFlashDone() override {
        levelFlashing = false;
        ++switches;
    }
    void lineBonusBlinks() override {
        lineBonusBlinking = true;
        ++switches;
    }
    void lineBonusBlinkDone() override {
        lineBonusBlinking = false;
        ++switches;
    }
    void gamePaused(bool paused) override {
        gravity = !paused;
        ++switches;
    }
    void gameOver() override {
        gravity = false;
        ++switches;
    }
    void demoStepped(int32_t delayMs) override { demoDelays.push_back(delayMs); }
};

}  // namespace zelmora
