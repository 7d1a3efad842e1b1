#pragma once

#include <cstdint>

#include "engine/GameElements.h"

namespace zelmora {

// What happens in the game that is not the window's to show. The game's controller receives it:
// it makes the sounds heard, places the running score against the records, and keeps the
// schedule: the rules switch no timer, they tell what happened that starts or stops one.
class GameEvents {
  public:
    virtual ~GameEvents() = default;

    // A move, a drop, a landing, a removal or a Zelmora figure coming next sounded.
    virtual void soundPlayed(Sound sound) = 0;
    // A figure landed. `score` is the running score in whole points, the landed figure's
    // Zelmora bonus not yet in it.
    virtual void figureLanded(int32_t score) = 0;

    // The schedule. The level rose: its caption flashes, one colour a tick of tmrLevel_Timer,
    // until the flash is done.
    virtual void levelRose(int16_t level) = 0;
    virtual void levelFlashDone() = 0;
    // Rows went and the line-bonus label of their kind blinks, a tick of
    // tmrMigCountLines_Timer each, until the blink is done. Rows removed while it blinks start
    // it over without a second report.
    virtual void lineBonusBlinks() = 0;
    virtual void lineBonusBlinkDone() = 0;
    // The game paused or went on: the gravity ticks stop or go on.
    virtual void gamePaused(bool paused) = 0;
    // The last landing found the well full: no tick lands anything until the next start.
    virtual void gameOver() = 0;
    // A demo step was made; the next one is due in `delayMs` milliseconds from now.
    virtual void demoStepped(int32_t delayMs) = 0;
};

}  // namespace zelmora
