#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Colors.h"
#include "engine/Figures.h"
#include "engine/GameEvents.h"
#include "engine/GameReports.h"
#include "engine/StartSteps.h"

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

// A position for a test is set up by GamePosition (tests/support), the one code beside the
// routines below that writes the state.
class GamePosition;

// The whole game: the well, the figures, the deal, the tick, the scoring and the levels. It owns
// no timer, clock or random source and switches no timer; it formats no text and picks no look.
// What the player is to see it reports, with its data, to the GameReports (the presenter); the
// sounds, the landings and what starts or stops a timer go to the GameEvents. Its
// state is private and changed only by its own routines; each field is read through a const
// accessor of the design's own name, so that a reader finds `game.bytX()` where the rules speak of
// bytX.
class Game {
  public:
    Game(GameReports& reports, GameEvents& events, RandomSource& random, Clock& clock);

    // --- The well and the figures ---------------------------------------------------------
    static constexpr int kWellColumns = 23;          // x 0..22, playable 4..18
    static constexpr int kWellRows = 35;             // y 0..34, playable 0..30
    static constexpr int16_t kTimeBonusTicks = 200;  // a figure's time bonus counts down from it
    using Well = std::array<std::array<bool, kWellRows>, kWellColumns>;  // [x][y]
    using FigureQueue = std::array<FigureSlot, 6>;                       // slots 1..5; 0 unused

    const Well& Array_C() const { return Array_C_; }
    uint8_t bytMaxX() const { return bytMaxX_; }
    uint8_t bytMaxY() const { return bytMaxY_; }
    uint8_t bytX() const { return bytX_; }
    uint8_t bytY() const { return bytY_; }
    const FigureGrid& Array_Figure() const { return Array_Figure_; }
    const FigureGrid& Array_Next() const { return Array_Next_; }
    int16_t intCells() const { return intCells_; }

    // Loads any grid from a pattern, counting its cells into intCells.
    void Initialize_Array_For_Plonix(FigureGrid& a, const std::string& strFIG);
    bool Enable_Move_Left_Right(int16_t Index) const;
    bool Enable_Move_Down() const;
    bool Enable_Rotate(const FigureGrid& turned) const;
    void Rotate_Figure();
    void Update_Array_C();
    bool GameOver() const;
    // A landing passes the game's own speed, which the level bookkeeping raises.
    void Delete_Lines(int16_t& intSpeed, int16_t& intCount);

    // --- The deal and the queue -----------------------------------------------------------
    const FigureQueue& Queue() const { return Queue_; }
    int32_t lngNewBonus() const { return lngNewBonus_; }
    bool blnNewZelmora() const { return blnNewZelmora_; }
    Color ColorFigura() const { return ColorFigura_; }

    std::string Generate_Figure();
    void Initialize_Array_For_Zelmora(std::string& strZelmora);
    void Shift_Queue();
    void Show_Figure_Bonus();

    // --- The game cycle and the scoring ----------------------------------------------------
    int16_t intTicks() const { return intTicks_; }
    int16_t intSpeed() const { return intSpeed_; }
    bool blnDrop() const { return blnDrop_; }
    int16_t intTime() const { return intTime_; }
    int32_t lngScore() const { return lngScore_; }
    int32_t lngScoreBefore() const { return lngScoreBefore_; }
    int32_t lngSumBonus() const { return lngSumBonus_; }
    int32_t lngTotalTime() const { return lngTotalTime_; }
    const std::array<int32_t, 5>& lngCountLines() const { return lngCountLines_; }  // 1..4
    int16_t intLastLines() const { return intLastLines_; }
    int16_t intFigures() const { return intFigures_; }
    int16_t intFlash() const { return intFlash_; }

    // The design's name: true while the game takes moves, so that the arrow keys act.
    bool blnGame() const { return blnGame_; }
    bool blnDownEnabled() const { return blnDownEnabled_; }   // cmdDown enabled
    Color lngButtonColor() const { return lngButtonColor_; }  // the pad's colour at rest
    Color lngCircleColor() const { return lngCircleColor_; }  // the next-figure circle's border

    // After GameOver the tick lands nothing until the next start.
    [[nodiscard]] TickOutcome tmrDown_Timer();
    // The running score in whole points: the result of a finished game.
    int32_t lngResult() const;
    void Show_Time_Bonus(int16_t value);

    // --- Levels ----------------------------------------------------------------------------
    int16_t intLines() const { return intLines_; }
    int16_t intLevel() const { return intLevel_; }
    int16_t intLevelFlash() const { return intLevelFlash_; }
    int16_t intFlashIndex() const { return intFlashIndex_; }
    bool blnMigCountLines() const { return blnMigCountLines_; }  // tmrMigCountLines runs
    // Whether the line bonus of n rows (1..4) is dark in its blink, as last reported.
    const std::array<bool, 5>& lineBonusDark() const { return lineBonusDark_; }

    // A tick of the level flash, and of the line bonus's blink: each reports when it is done.
    void tmrLevel_Timer();
    void tmrMigCountLines_Timer();

    // --- The player's moves: the press and release handlers of the control pad ------------
    void Press_Left_Right(int16_t Index);  // 0 left, 2 right
    void Release_Left_Right();
    void Press_Rotate();
    void Release_Rotate();
    void Press_Down();

    // --- The demo: one random press of the control pad per tick of tmrDemo ----------------
    // It draws the delay until the next step, reported as demoStepped, before the press.
    void tmrDemo_Timer();

    // --- Start and end ----------------------------------------------------------------------
    // Every game's start, the one place its order is written: the rules' steps below, with the
    // program's own between them.
    void Start(StartSteps& steps);
    // The level and the standing's labels reset, a new empty well, the box at the top.
    void New_Well();
    // The clock stirs the generator; the pad's colour and the circle's are drawn.
    void New_Colors();
    // The line counts and the score's caption reset; moves act, also in a paused start.
    void New_Counters();
    // The first five figures dealt, the falling and the next one loaded from slots 1 and 2.
    void Deal_First_Figures();
    // The sums reset, and the new game drawn.
    void Show_New_Game();
    // Before a restart: the score and the speed start from zero.
    void Prepare_Restart();
    // While paused the tick stops (reported as gamePaused), the pad is away and the arrow keys
    // do nothing.
    void Pause(bool paused);
    bool finishing() const { return finishing_; }

  private:
    friend class GamePosition;

    void Stir(int count);
    void Level_Row_Removed(int16_t& speed);
    void Set_Line_Bonus_Dark(int16_t n, bool dark);

    // The time bonus counts on while the figure falls by the clock.
    void Count_Time_Bonus();
    // A landing, in its steps' order; n is the number of rows it removed.
    TickOutcome Land_Figure();
    int16_t Fix_Figure();
    void Score_Rows(int16_t n);
    void Place_Next_Figure();
    void Credit_Zelmora_Bonus();
    void Deal_Next_Figure();
    void Close_Time_Bonus();
    void Write_Statistics_Line(int16_t n);
    TickOutcome End_If_Over();

    Well Array_C_{};
    uint8_t bytMaxX_ = kWellColumns - 1;
    uint8_t bytMaxY_ = kWellRows - 1;
    uint8_t bytX_ = 9;
    uint8_t bytY_ = 0;
    FigureGrid Array_Figure_{};
    FigureGrid Array_Next_{};
    int16_t intCells_ = 0;

    FigureQueue Queue_{};
    int32_t lngNewBonus_ = 0;
    bool blnNewZelmora_ = false;
    Color ColorFigura_ = kCyan;

    int16_t intTicks_ = 0;
    int16_t intSpeed_ = 0;
    bool blnDrop_ = false;
    int16_t intTime_ = 0;
    int32_t lngScore_ = 0;
    int32_t lngScoreBefore_ = 0;
    int32_t lngSumBonus_ = 0;
    int32_t lngTotalTime_ = 0;
    std::array<int32_t, 5> lngCountLines_{};
    int16_t intLastLines_ = 0;
    int16_t intFigures_ = 0;
    int16_t intFlash_ = 0;

    bool blnGame_ = false;
    bool blnDownEnabled_ = true;
    Color lngButtonColor_ = kPalette[8];
    Color lngCircleColor_ = kBlack;

    int16_t intLines_ = 0;
    int16_t intLevel_ = 0;
    int16_t intLevelFlash_ = 0;
    int16_t intFlashIndex_ = 0;
    bool blnMigCountLines_ = false;
    // Lit (yellow) from the design on.
    std::array<bool, 5> lineBonusDark_{};

    GameReports& reports_;
    GameEvents& events_;
    RandomSource& random_;
    Clock& clock_;
    bool finishing_ = false;  // the end of the game is being handled: no further landing
};

}  // namespace zelmora
