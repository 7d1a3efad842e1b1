#pragma once

#include <cstdint>

#include "engine/GameReports.h"

namespace zelmora {

class MainWindow;

// Shows what the rules report in the main window: the captions of the score, the time bonus,
// the level, the rows remaining, the line bonuses and the Zelmora notice with their colours, the
// control pad's colours, the statistics lines, and the level's flash and the line bonus's blink in
// the colours the rules drew or chose. It is made before the game and the window, and bound to
// the window once that exists; the rules report nothing before the first start.
class GamePresenter final : public GameReports {
  public:
    void bind(MainWindow* window) { window_ = window; }

    void gameCleared() override;
    void padColorDrawn(Color rest) override;
    void scoreReset() override;
    void firstFiguresDealt() override;
    void gameStarted() override;
    void gamePaused(bool paused) override;

    void moveBegan(Move move) override;
    void moveDone(Move move, Color rest) override;

    void timeBonusChanged(int16_t bonus, int32_t total) override;
    void figureFixed(Color rest) override;
    void rowsScored(int16_t n, int32_t count, int32_t bonus) override;
    void rowsRemainingChanged(int remaining) override;
    void levelRose(int16_t level, int32_t score) override;
    void zelmoraBonusSummed(int32_t sum) override;
    void zelmoraComesNext(bool super, int32_t bonus) override;
    void scoreChanged(int32_t score) override;
    void landingScored(int16_t figure, int32_t points, int16_t rows) override;

    void levelFlashed(int index) override;
    void levelFlashSettled(int16_t level) override;
    void lineBonusBlinked(int16_t n, bool dark) override;

    void drawWell() override;
    void drawGrid() override;
    void drawFigure() override;
    void drawNextFigure() override;
    void drawFuture() override;

  private:
    MainWindow* window_ = nullptr;
};

}  // namespace zelmora
