#include "engine/Game.h"

namespace zelmora {
Game::Game(GameView& view, RandomSource& random, Clock& clock)
    : view_(view), random_(random), clock_(clock) {}
}  // namespace zelmora
