#pragma once

namespace zelmora {

class Game;
class WellCanvas;

// Paints the well on its canvas from the game's state, which it only reads. Cells share one
// geometry: a pitch of 250 units, each cell the square from its origin + 28 to origin + 222.
class WellPainter {
  public:
    // Wipes the canvas and paints every fixed cell; the grid is gone until drawGrid.
    static void drawFixedCells(WellCanvas& canvas, const Game& game);
    static void drawGrid(WellCanvas& canvas, const Game& game);
    // Repaints only the six columns and five rows around the falling figure's box.
    static void drawFigure(WellCanvas& canvas, const Game& game);
};

}  // namespace zelmora
