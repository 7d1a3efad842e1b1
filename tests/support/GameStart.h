#pragma once

#include "engine/Game.h"

namespace zelmora {

// A game's start as the program runs it, without the program's own steps (the window's, the
// records table), paused as the player may have left it.
inline void startGame(Game& game, bool paused = false) {
    struct Paused final : StartSteps {
        explicit Paused(bool p) : p(p) {}
        bool paused() const override { return p; }
        bool p;
    } steps(paused);
    game.Start(steps);
}

// A restart after a game's end: the score and the speed from zero, then the start.
inline void restartGame(Game& game) {
    game.Prepare_Restart();
    startGame(game);
}

}  // namespace zelmora
