#pragma once

#include <array>
#include <cstdint>

#include "engine/Game.h"

namespace zelmora {

class WellCanvas;

// Paints the well on its canvas from the game's state, which it only reads. Cells share one
// geometry: a pitch of 250 units, each cell the square from its origin + 28 to origin + 222.
class WellPainter {
  public:
    // Wipes the canvas and paints every fixed cell; the grid is gone until drawGrid.
    static void drawFixedCells(WellCanvas& canvas, const Game& game);
    static void drawGrid(WellCanvas& canvas, const Game& game);
    // Repaints only the six columns and five rows around the falling figure's box. A cell this
    // painter drew as it is to show now, on a canvas nothing else has drawn on since, is left as
    // it is: a fall step or a move changes a few of the thirty, and the canvas need not read the
    // pixels of the others to find them unchanged.
    void drawFigure(WellCanvas& canvas, const Game& game);

  private:
    enum class Cell : uint8_t { Unknown, Figure, Empty };
    std::array<std::array<Cell, Game::kWellRows>, Game::kWellColumns> drawn_{};
    const WellCanvas* canvas_ = nullptr;
    uint64_t canvasChanges_ = 0;  // the canvas's count of drawing calls after the last of these
};

}  // namespace zelmora
