#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Colors.h"
#include "engine/Figures.h"
#include "engine/GameView.h"

namespace zelmora {

class Clock;
class RandomSource;

// What one tick of tmrDown did.
enum class TickOutcome {
    Nothing,   // the time bonus counted on, the figure stayed
    Fall,      // the figure went one row down
    Landing,   // the figure landed and the next one came in
    GameOver,  // it landed and the next one overlaps the well: the game is over
};

// The whole game: the well, the figures, the deal, the tick, the scoring and the levels. It owns
// no timer, clock or random source; every visible effect goes through the GameView.
class Game {
  public:
    Game(GameView& view, RandomSource& random, Clock& clock);

    // --- The well and the figures ---------------------------------------------------------
    static constexpr int kWellColumns = 23;                              // x 0..22, playable 4..18
    static constexpr int kWellRows = 35;                                 // y 0..34, playable 0..30
    using Well = std::array<std::array<bool, kWellRows>, kWellColumns>;  // [x][y]

    Well Array_C{};
    uint8_t bytMaxX = kWellColumns - 1;
    uint8_t bytMaxY = kWellRows - 1;
    uint8_t bytX = 9;
    uint8_t bytY = 0;
    FigureGrid Array_Figure{};
    FigureGrid Array_Next{};
    int16_t intCells = 0;

    void Initialize_Array_For_Plonix(FigureGrid& a, const std::string& strFIG);
    bool Enable_Move_Left_Right(int16_t Index) const;
    bool Enable_Move_Down() const;
    bool Enable_Rotate(const FigureGrid& turned) const;
    void Rotate_Figure();
    void Update_Array_C();
    bool GameOver() const;
    void Delete_Lines(int16_t& intSpeed, int16_t& intCount);

    // --- The deal and the queue -----------------------------------------------------------
    std::array<FigureSlot, 6> Queue{};  // slots 1..5; slot 0 unused
    int32_t lngNewBonus = 0;
    bool blnNewZelmora = false;
    Color ColorFigura = kCyan;

    std::string Generate_Figure();
    void Initialize_Array_For_Zelmora(std::string& strZelmora);
    void Shift_Queue();
    void Show_Figure_Bonus();

    // --- The game cycle and the scoring ----------------------------------------------------
    int16_t intTicks = 0;
    int16_t intSpeed = 0;
    bool blnDrop = false;
    int16_t intTime = 0;
    int32_t lngScore = 0;
    int32_t lngScoreBefore = 0;
    int32_t lngSumBonus = 0;
    int32_t lngTotalTime = 0;
    std::array<int32_t, 5> lngCountLines{};  // 1..4
    int16_t intLastLines = 0;
    int16_t intFigures = 0;
    int16_t intFlash = 0;

    bool blnGame = false;        // the arrow keys act
    bool blnDownEnabled = true;  // cmdDown enabled
    Color lngButtonColor = kPalette[8];

    // After GameOver the tick lands nothing until the next start.
    [[nodiscard]] TickOutcome tmrDown_Timer();
    // The running score in whole points: the result of a finished game.
    int32_t lngResult() const;
    void Show_Time_Bonus(int16_t value);

    // --- Levels ----------------------------------------------------------------------------
    int16_t intLines = 0;
    int16_t intLevel = 0;
    int16_t intLevelFlash = 0;
    int16_t intFlashIndex = 0;

    void tmrLevel_Timer();
    void tmrMigCountLines_Timer();

    // --- The player's moves: the press and release handlers of the control pad ------------
    void Press_Left_Right(int16_t Index);  // 0 left, 2 right
    void Release_Left_Right();
    void Press_Rotate();
    void Release_Rotate();
    void Press_Down();

    // --- The demo: one random press of the control pad per tick of tmrDemo ----------------
    void tmrDemo_Timer();

    // --- Start and end ----------------------------------------------------------------------
    // The rules' part of every game's start, in two steps; between them the program reads the
    // records table. The first resets the well, the colours and the counters, starts the tick
    // unless the game is paused, and deals the first five figures; the second resets the
    // statistics and the sums and draws the new game.
    void New_Game(bool paused);
    void Show_New_Game();
    // Before a restart: the score and the speed start from zero.
    void Prepare_Restart();
    // Pause stops the moves: the arrow keys act only while the game runs.
    void Pause_Moves(bool paused) { blnGame = !paused; }
    bool finishing() const { return blnFinishing; }

  private:
    void Stir(int count);
    void Level_Row_Removed(int16_t& speed);
    std::string Points_Text(int32_t tenths) const;

    GameView& view_;
    RandomSource& random_;
    Clock& clock_;
    bool blnFinishing = false;  // the end of the game is being handled: no further landing
};

}  // namespace zelmora
