#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Game.h"
#include "fakes/FakeGameView.h"
#include "platform/Numeric.h"

namespace zelmora {

class GameFixture : public ::testing::Test {
  protected:
    FakeGameView view;
    ScriptedRandom random;
    FixedClock clock;
    Game game{view, random, clock};

    // The falling figure from a pattern, its box at (x, y).
    void place(std::string_view pattern, int x, int y) {
        game.Array_Figure = {};
        game.Initialize_Array_For_Plonix(game.Array_Figure, std::string(pattern));
        game.bytX = static_cast<uint8_t>(x);
        game.bytY = static_cast<uint8_t>(y);
    }
    void fillRow(int y, int skipColumn = -1) {
        for (int x = 4; x <= 18; ++x) game.Array_C[x][y] = x != skipColumn;
    }
    void fillQueue() {
        for (size_t i = 1; i <= 5; ++i)
            game.Queue[i] = FigureSlot{std::string(kPatterns[i]), 0, false};
    }
    // Cells of the falling figure as (column, row) in the well.
    std::vector<std::pair<int, int>> figureCells() const {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (game.Array_Figure[i][j]) cells.emplace_back(game.bytX + i, game.bytY + j);
        return cells;
    }
};

}  // namespace zelmora
