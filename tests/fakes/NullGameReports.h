/*
 * Takes the rules' reports and the paint calls in empty bodies, so a timed run has none of the
 * growing lists that a recording fake keeps. With no state, one object can serve many games
 * without a reset.
 */
#pragma once

#include "engine/GameReports.h"

namespace zelmora {

// Shows nothing and keeps nothing: the engine measured alone.
class NullGameReports final : public GameReports {
  public:
    void gameCleared() override {}
    void padColorDrawn(Color) override {}
    void scoreReset() override {}
    void firstFiguresDealt() override {}
    void gameStarted() override {}
    void gamePaused(bool) override {}
    void moveBegan(Move) override {}
    void moveDone(Move, Color) override {}
    void timeBonusChanged(int16_t, int32_t) override {}
    void figureFixed(Color) override {}
    void rowsScored(int16_t, int32_t, int32_t) override {}
    void rowsRemainingChanged(int) override {}
    // GameEvents has a levelRose too, with the level alone; this one also carries the score, so
    // neither can override the other.
    void levelRose(int16_t, int32_t) override {}
    void zelmoraBonusSummed(int32_t) override {}
    void zelmoraComesNext(bool, int32_t) override {}
    void scoreChanged(int32_t) override {}
    void landingScored(int16_t, int32_t, int16_t) override {}
    void levelFlashed(int) override {}
    void levelFlashSettled(int16_t) override {}
    void lineBonusBlinked(int16_t, bool) override {}
    void drawWell() override {}
    void drawGrid() override {}
    void drawFigure() override {}
    void drawNextFigure() override {}
    void drawFuture() override {}
};

}  // namespace zelmora
