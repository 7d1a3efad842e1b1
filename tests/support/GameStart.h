#pragma once

#include "engine/Game.h"

namespace zelmora {

// The rules' part of a game's start as the program runs it: the program reads the records table
// between the two steps, and its own steps around them are not the engine's.
inline void startGame(Game& game, bool paused = false) {
    game.New_Game(paused);
    game.Show_New_Game();
}

// A restart after a game's end: the score and the speed from zero, then the start.
inline void restartGame(Game& game) {
    game.Prepare_Restart();
    startGame(game);
}

}  // namespace zelmora
