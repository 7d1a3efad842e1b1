/*
 * Turns the game's cell arrays into boxes and lines on a canvas. The fixed cells come first,
 * because painting them wipes the picture, then the grid, then the figure. Figure steps repaint
 * just a small window, relying on a record of drawn cells that holds while the canvas's change
 * count stands still.
 */
#include "ui/widgets/WellPainter.h"

#include "engine/Game.h"
#include "ui/widgets/WellCanvas.h"

namespace zelmora {

namespace {

constexpr Color kGridColor = 0x00AFAF96;
constexpr Color kFixedCell = kYellow;
constexpr Color kFigureCell = kCyan;
constexpr int kPitch = 250;

}  // namespace

void WellPainter::drawFixedCells(WellCanvas& canvas, const Game& g) {
    const WellCanvas::Batch batch(canvas);
    canvas.clear();
    for (int c = 4; c <= Game::kWellColumns - 1 - 4; ++c)
        for (int r = 0; r <= g.bytMaxY() - 4; ++r)
            if (g.Array_C()[c][r]) {
                // Array column 4 is the canvas's left edge: column 6, row 2 starts at (500, 500)
                // and fills 528 to 722, clear of the grid lines at 500 and 750.
                const double x = (c - 4) * kPitch, y = r * kPitch;
                canvas.solidBox(x + 28, y + 28, x + 222, y + 222, kFixedCell);
            }
}

void WellPainter::drawGrid(WellCanvas& canvas, const Game& g) {
    const WellCanvas::Batch batch(canvas);
    const double right = g.bytMaxX() * kPitch, bottom = g.bytMaxY() * kPitch;
    // The bound is inclusive so that the far edge gets its closing line.
    for (int x = 0; x <= g.bytMaxX() * kPitch; x += kPitch)
        canvas.line(x, 0, x, bottom, kGridColor);
    for (int y = 0; y <= g.bytMaxY() * kPitch; y += kPitch) canvas.line(0, y, right, y, kGridColor);
}

void WellPainter::drawFigure(WellCanvas& canvas, const Game& g) {
    // What was drawn before holds only while the canvas has had no other drawing since.
    if (canvas_ != &canvas || canvas.changes() != canvasChanges_) {
        drawn_ = {};
        canvas_ = &canvas;
    }
    {
        const WellCanvas::Batch batch(canvas);
        const int e = g.bytX() - 1;
        // The window starts a row above the box, to erase what a fall step left: bytY 5 gives rows
        // 4 to 8. At the top there is no such row, so it covers 0 to 4.
        const int d = g.bytY() == 0 ? 0 : g.bytY() - 1;
        for (int i = e; i <= e + 5; ++i)
            for (int j = d; j <= d + 4; ++j) {
                // The engine keeps the box inside the well; a cell beyond it is never read.
                if (i < 0 || i >= Game::kWellColumns || j >= Game::kWellRows) continue;
                const double x = (i - 4) * kPitch, y = j * kPitch;
                const bool inBox =
                    g.bytX() <= i && i <= g.bytX() + 3 && g.bytY() <= j && j <= g.bytY() + 3;
                Cell& drawn = drawn_[static_cast<size_t>(i)][static_cast<size_t>(j)];
                if (inBox && g.Array_Figure()[i - g.bytX()][j - g.bytY()]) {
                    if (drawn == Cell::Figure) continue;
                    canvas.box(x + 28, y + 28, x + 222, y + 222, kFigureCell);
                    drawn = Cell::Figure;
                } else if (!g.Array_C()[i][j] && 3 <= i && i <= g.bytMaxX() - 3) {
                    if (drawn == Cell::Empty) continue;
                    canvas.solidBox(x + 28, y + 28, x + 222, y + 222, kBlack);
                    drawn = Cell::Empty;
                } else {
                    // Nothing is painted here, and forgetting the cell makes a later figure or
                    // empty state draw it afresh.
                    drawn = Cell::Unknown;
                }
            }
    }
    // Taken after this call's own boxes, which raise the count too; an earlier value would discard
    // the record every time.
    canvasChanges_ = canvas.changes();
}

}  // namespace zelmora
