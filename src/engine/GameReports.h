#pragma once

#include <cstdint>

#include "engine/Colors.h"
#include "engine/GameElements.h"

namespace zelmora {

// What the player is to see of the game, told by the rules as it happens, with its data: the
// game's presenter turns it into the window's texts, colours and statistics lines; tests record
// it. Points are in tenths, as the rules count them. Only the rules report through it; what they
// need to know again they keep themselves. The last five are painting requests: the whole well
// (fixed cells on black), its grid, the window around the falling figure, the next figure and
// the three future figures.
class GameReports {
  public:
    virtual ~GameReports() = default;

    // --- A game's start -------------------------------------------------------------------
    // A new well: the level is 0 again and the standing's places are not known yet.
    virtual void gameCleared() = 0;
    // The pad's resting colour was drawn.
    virtual void padColorDrawn(Color rest) = 0;
    // The score and the line counts went back to nothing.
    virtual void scoreReset() = 0;
    // The first five figures were dealt; a notice of the last game's is out of date.
    virtual void firstFiguresDealt() = 0;
    // The sums went back to 0 and the new game was drawn: the game is ready for its first tick.
    virtual void gameStarted() = 0;
    // The game paused or went on.
    virtual void gamePaused(bool paused) = 0;

    // --- The player's moves ---------------------------------------------------------------
    // A move was asked for (whether or not the figure could make it), and let go; a drop is
    // let go by the landing.
    virtual void moveBegan(Move move) = 0;
    virtual void moveDone(Move move, Color rest) = 0;

    // --- The tick and the landing ---------------------------------------------------------
    // The falling figure's time bonus, and the total of the landed figures' ones.
    virtual void timeBonusChanged(int16_t bonus, int32_t total) = 0;
    // The figure became part of the well: the drop is done and may be asked for again.
    virtual void figureFixed(Color rest) = 0;
    // Rows went at once: `n` of them, the `count`th landing of that kind, each earning `bonus`.
    virtual void rowsScored(int16_t n, int32_t count, int32_t bonus) = 0;
    // A row went; `remaining` rows are still wanted for the next level (0 or less past it).
    virtual void rowsRemainingChanged(int remaining) = 0;
    // The level rose, at the score the landing found.
    virtual void levelRose(int16_t level, int32_t score) = 0;
    // The sum of the landed Zelmora figures' bonuses, after every landing.
    virtual void zelmoraBonusSummed(int32_t sum) = 0;
    // The figure that comes next is a Zelmora figure with its bonus, or the super figure.
    virtual void zelmoraComesNext(bool super, int32_t bonus) = 0;
    virtual void scoreChanged(int32_t score) = 0;
    // The landing of the game's `figure`th figure earned `points` and removed `rows`.
    virtual void landingScored(int16_t figure, int32_t points, int16_t rows) = 0;

    // --- The flashes ----------------------------------------------------------------------
    // A tick of the level's flash drew palette colour `index`; then the flash settled on the
    // level's own colour.
    virtual void levelFlashed(int index) = 0;
    virtual void levelFlashSettled(int16_t level) = 0;
    // The line bonus of `n` rows went dark or lit again in its blink; rows scored light all four.
    virtual void lineBonusBlinked(int16_t n, bool dark) = 0;

    // --- Painting -------------------------------------------------------------------------
    virtual void drawWell() = 0;
    virtual void drawGrid() = 0;
    virtual void drawFigure() = 0;
    virtual void drawNextFigure() = 0;
    virtual void drawFuture() = 0;
};

}  // namespace zelmora
