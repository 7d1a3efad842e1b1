#pragma once

#include "engine/Game.h"

namespace zelmora {

// The rules' part of a game's start as the program runs it, in its order: the program's own steps
// between them (the window's, the records table) are not the engine's.
inline void startGame(Game& game, bool paused = false) {
    game.New_Well();
    game.New_Colors();
    game.Pause(paused);
    game.New_Counters();
    game.Deal_First_Figures();
    game.Show_New_Game();
}

// A restart after a game's end: the score and the speed from zero, then the start.
inline void restartGame(Game& game) {
    game.Prepare_Restart();
    startGame(game);
}

}  // namespace zelmora
