#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Game.h"

namespace zelmora {

// The one way for a test or a benchmark to set up a position that no game has played into: a
// friend of Game that writes its state, one setter a field under the field's own name, the grids
// a cell at a time. Each setter only writes, as a landing or a start would have left the field;
// nothing is drawn or told. Setters chain:
//
//     GamePosition(game).emptyWell().wellCell(4, 30).figure(kBar).at(9, 4).intTicks(149);
class GamePosition {
  public:
    explicit GamePosition(Game& game) : game_(game) {}

    // --- The well and the figures ---------------------------------------------------------
    GamePosition& emptyWell() {
        game_.Array_C_ = {};
        return *this;
    }
    GamePosition& wellCell(int x, int y, bool fixed = true) {
        game_.Array_C_[static_cast<size_t>(x)][static_cast<size_t>(y)] = fixed;
        return *this;
    }
    // Row y fixed in columns 4..18, but for skipColumn.
    GamePosition& fullRow(int y, int skipColumn = -1) {
        for (int x = 4; x <= 18; ++x) wellCell(x, y, x != skipColumn);
        return *this;
    }
    GamePosition& emptyFigure() {
        game_.Array_Figure_ = {};
        return *this;
    }
    GamePosition& figureCell(int i, int j, bool filled = true) {
        game_.Array_Figure_[static_cast<size_t>(i)][static_cast<size_t>(j)] = filled;
        return *this;
    }
    // The falling figure emptied and loaded from a pattern, its cells counted into intCells as
    // every load counts them.
    GamePosition& figure(std::string_view pattern) {
        game_.Array_Figure_ = {};
        game_.Initialize_Array_For_Plonix(game_.Array_Figure_, std::string(pattern));
        return *this;
    }
    // The falling figure's box at well cell (x, y).
    GamePosition& at(int x, int y) {
        game_.bytX_ = static_cast<uint8_t>(x);
        game_.bytY_ = static_cast<uint8_t>(y);
        return *this;
    }
    GamePosition& bytX(int x) {
        game_.bytX_ = static_cast<uint8_t>(x);
        return *this;
    }
    GamePosition& bytY(int y) {
        game_.bytY_ = static_cast<uint8_t>(y);
        return *this;
    }
    GamePosition& emptyNext() {
        game_.Array_Next_ = {};
        return *this;
    }
    GamePosition& nextCell(int i, int j, bool filled = true) {
        game_.Array_Next_[static_cast<size_t>(i)][static_cast<size_t>(j)] = filled;
        return *this;
    }
    GamePosition& intCells(int16_t value) {
        game_.intCells_ = value;
        return *this;
    }

    // --- The deal and the queue -----------------------------------------------------------
    GamePosition& slot(size_t i, FigureSlot slot) {
        game_.Queue_[i] = std::move(slot);
        return *this;
    }
    GamePosition& strFIG(size_t i, std::string_view pattern) {
        game_.Queue_[i].strFIG = std::string(pattern);
        return *this;
    }
    GamePosition& lngBonus(size_t i, int32_t tenths) {
        game_.Queue_[i].lngBonus = tenths;
        return *this;
    }
    GamePosition& ColorFigura(Color color) {
        game_.ColorFigura_ = color;
        return *this;
    }

    // --- The game cycle and the scoring ----------------------------------------------------
    GamePosition& intTicks(int16_t value) {
        game_.intTicks_ = value;
        return *this;
    }
    GamePosition& intSpeed(int16_t value) {
        game_.intSpeed_ = value;
        return *this;
    }
    GamePosition& blnDrop(bool value) {
        game_.blnDrop_ = value;
        return *this;
    }
    GamePosition& intTime(int16_t value) {
        game_.intTime_ = value;
        return *this;
    }
    GamePosition& lngScore(int32_t tenths) {
        game_.lngScore_ = tenths;
        return *this;
    }
    GamePosition& lngCountLines(size_t n, int32_t count) {
        game_.lngCountLines_[n] = count;
        return *this;
    }
    GamePosition& intLastLines(int16_t value) {
        game_.intLastLines_ = value;
        return *this;
    }
    GamePosition& intFigures(int16_t value) {
        game_.intFigures_ = value;
        return *this;
    }
    GamePosition& intFlash(int16_t value) {
        game_.intFlash_ = value;
        return *this;
    }
    GamePosition& blnDownEnabled(bool value) {
        game_.blnDownEnabled_ = value;
        return *this;
    }
    GamePosition& lngButtonColor(Color color) {
        game_.lngButtonColor_ = color;
        return *this;
    }

    // --- Levels ----------------------------------------------------------------------------
    GamePosition& intLines(int16_t value) {
        game_.intLines_ = value;
        return *this;
    }
    GamePosition& intLevel(int16_t value) {
        game_.intLevel_ = value;
        return *this;
    }
    GamePosition& intLevelFlash(int16_t value) {
        game_.intLevelFlash_ = value;
        return *this;
    }
    GamePosition& blnMigCountLines(bool value) {
        game_.blnMigCountLines_ = value;
        return *this;
    }
    GamePosition& lineBonusDark(size_t n, bool dark) {
        game_.lineBonusDark_[n] = dark;
        return *this;
    }

    // Delete_Lines as a landing calls it, with the game's own speed; the rows it removed.
    int16_t deleteLines() {
        int16_t count = 0;
        game_.Delete_Lines(game_.intSpeed_, count);
        return count;
    }

  private:
    Game& game_;
};

}  // namespace zelmora
