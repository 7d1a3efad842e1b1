#include "engine/Game.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Numeric.h"
#include "platform/Random.h"

namespace zelmora {

namespace {

constexpr int kFirstColumn = 4;
constexpr int kRowWidth = 15;
constexpr int kRowsPerLevel = 9;
constexpr int16_t kTopSpeed = 150;

bool filled(const std::string& pattern, int x, int y) {
    const size_t k = 4 * static_cast<size_t>(x) + static_cast<size_t>(y);
    return k < pattern.size() && pattern[k] == '1';
}

}  // namespace

Game::Game(GameReports& reports, GameEvents& events, RandomSource& random, Clock& clock)
    : reports_(reports), events_(events), random_(random), clock_(clock) {}

// --- The well and the figures -------------------------------------------------------------

void Game::Initialize_Array_For_Plonix(FigureGrid& a, const std::string& strFIG) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            a[x][y] = filled(strFIG, x, y);
            if (a[x][y]) ++intCells_;
        }
}

bool Game::Enable_Move_Left_Right(int16_t Index) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!Array_Figure_[i][j]) continue;
            const int c = bytX_ + i + Index - 1;
            if (c < kFirstColumn || c > bytMaxX_ - 4 || Array_C_[c][bytY_ + j]) return false;
        }
    return true;
}

bool Game::Enable_Move_Down() const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!Array_Figure_[i][j]) continue;
            if (bytY_ + j >= bytMaxY_ - 4 || Array_C_[bytX_ + i][bytY_ + j + 1]) return false;
        }
    return true;
}

bool Game::Enable_Rotate(const FigureGrid& turned) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!turned[i][j]) continue;
            const int x = bytX_ + i;
            const int y = bytY_ + j;
            if (x < kFirstColumn || x > bytMaxX_ - 4 || y > bytMaxY_ - 4 || Array_C_[x][y])
                return false;
        }
    return true;
}

void Game::Rotate_Figure() {
    FigureGrid turned{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) turned[3 - y][x] = Array_Figure_[x][y];
    if (Enable_Rotate(turned)) Array_Figure_ = turned;
}

void Game::Update_Array_C() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (Array_Figure_[i][j]) Array_C_[bytX_ + i][bytY_ + j] = true;
    blnDownEnabled_ = true;
    reports_.figureFixed(lngButtonColor_);
}

bool Game::GameOver() const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (Array_Figure_[i][j] && Array_C_[bytX_ + i][bytY_ + j]) return true;
    return false;
}

void Game::Delete_Lines(int16_t& speed, int16_t& intCount) {
    int y = bytMaxY_;
    while (y >= 0) {
        int count = 0;
        for (int x = 0; x <= bytMaxX_; ++x) count += Array_C_[x][y] ? 1 : 0;
        if (count != kRowWidth) {
            --y;
            continue;
        }
        ++intCount;
        // Every row above y moves down one; row 0 comes in empty. A column is contiguous.
        for (int x = 0; x <= bytMaxX_; ++x) {
            auto& column = Array_C_[x];
            std::copy_backward(column.begin(), column.begin() + y, column.begin() + y + 1);
            column[0] = false;
        }
        Level_Row_Removed(speed);
        // The row that moved down into y may be full too: look at it again.
    }
}

// --- The deal and the queue ---------------------------------------------------------------

void Game::Stir(int count) {
    for (int i = 0; i < count; ++i) random_.next();
}

std::string Game::Generate_Figure() {
    Stir(2 * clock_.seconds() + 1);
    lngNewBonus_ = 0;
    const auto k = std::clamp<int64_t>(integerPart(static_cast<double>(random_.next()) * 7), 0, 6);
    std::string pattern(kPatterns[static_cast<size_t>(k)]);
    blnNewZelmora_ = false;
    if (integerPart(static_cast<double>(random_.next()) * 50) == 25) {
        Initialize_Array_For_Zelmora(pattern);
        blnNewZelmora_ = true;
        if (pattern == kSuperPattern)
            lngNewBonus_ = kSuperBonus;
        else
            lngNewBonus_ = roundToInt32(static_cast<double>(random_.next()) * 20001 + 30000);
    }
    return pattern;
}

void Game::Initialize_Array_For_Zelmora(std::string& strZelmora) {
    Stir(clock_.seconds() + 1);
    strZelmora.clear();
    uint8_t count = 0;
    for (int k = 0; k < 16; ++k) {
        if (random_.next() < 0.8f) {
            strZelmora += '0';
        } else {
            strZelmora += '1';
            ++count;
        }
    }
    if (count == 0) strZelmora = kSuperPattern;
}

void Game::Shift_Queue() {
    for (size_t i = 2; i <= 5; ++i) Queue_[i - 1] = Queue_[i];
    std::string pattern = Generate_Figure();
    Queue_[5] = FigureSlot{std::move(pattern), lngNewBonus_, blnNewZelmora_};
}

void Game::Show_Figure_Bonus() {
    const FigureSlot& next = Queue_[2];
    if (!next.blnZelmora) {
        ColorFigura_ = kCyan;
        return;
    }
    events_.soundPlayed(Sound::Zelmora);
    const bool super = next.strFIG == kSuperPattern;
    ColorFigura_ = super ? kBlue : kRed;
    reports_.zelmoraComesNext(super, next.lngBonus);
}

// --- The game cycle and the scoring --------------------------------------------------------

void Game::Show_Time_Bonus(int16_t value) {
    reports_.timeBonusChanged(value, lngTotalTime_);
}

int32_t Game::lngResult() const {
    return tenthsToPoints(lngScore_);
}

TickOutcome Game::tmrDown_Timer() {
    if (finishing_) return TickOutcome::Nothing;
    ++intTicks_;
    Count_Time_Bonus();
    if (intTicks_ < kTopSpeed - intSpeed_ && !blnDrop_) return TickOutcome::Nothing;

    // A fall step: the figure is painted where it is, then moved.
    reports_.drawFigure();
    if (Enable_Move_Down()) {
        ++bytY_;
        intTicks_ = 0;
        return TickOutcome::Fall;
    }
    return Land_Figure();
}

// The label shows what the figure would earn if it landed now; during a drop it stands still.
void Game::Count_Time_Bonus() {
    if (blnDrop_ || intTime_ > kTimeBonusTicks) return;
    Show_Time_Bonus(static_cast<int16_t>(kTimeBonusTicks - intTime_));
    ++intTime_;
}

TickOutcome Game::Land_Figure() {
    const int16_t n = Fix_Figure();
    events_.soundPlayed(Sound::Down);
    lngScoreBefore_ = lngScore_;
    if (n > 0) Score_Rows(n);
    // The time bonus and the cell bonus, both 16-bit products.
    lngScore_ += static_cast<int16_t>((201 - intTime_) * 10 + intCells_ * 4);
    intTicks_ = 0;
    blnDrop_ = false;
    events_.figureLanded(tenthsToPoints(lngScore_));
    Place_Next_Figure();
    Credit_Zelmora_Bonus();
    Deal_Next_Figure();
    Close_Time_Bonus();
    reports_.scoreChanged(lngScore_);
    ++intFigures_;
    Write_Statistics_Line(n);
    reports_.drawFuture();
    return End_If_Over();
}

// The figure becomes part of the well (the drop is done), full rows go, and the well is drawn
// again.
int16_t Game::Fix_Figure() {
    Update_Array_C();
    int16_t n = 0;
    Delete_Lines(intSpeed_, n);
    reports_.drawWell();
    reports_.drawGrid();
    return n;
}

// The row bonus, and the line bonus of this kind of removal, blinking.
void Game::Score_Rows(int16_t n) {
    events_.soundPlayed(Sound::DelLine);
    const int32_t rowBonus = roundToInt32(static_cast<double>(n) * n * n * 750 + 2000);
    lngScore_ += rowBonus;
    intLastLines_ = n;
    lineBonusDark_ = {};
    if (blnMigCountLines_) {
        intFlash_ = 0;  // the blinking starts over
    } else {
        blnMigCountLines_ = true;
        events_.lineBonusBlinks();
    }
    ++lngCountLines_[static_cast<size_t>(n)];
    reports_.rowsScored(n, lngCountLines_[static_cast<size_t>(n)], rowBonus);
}

void Game::Place_Next_Figure() {
    bytX_ = 9;
    bytY_ = 0;
    intCells_ = 0;
}

// The Zelmora bonus of the figure that landed, 0 for an ordinary one.
void Game::Credit_Zelmora_Bonus() {
    lngSumBonus_ += Queue_[1].lngBonus;
    reports_.zelmoraBonusSummed(lngSumBonus_);
    lngScore_ += Queue_[1].lngBonus;
}

// The queue moves on: the next figure falls, drawn at the top, and the one after it is next.
void Game::Deal_Next_Figure() {
    Shift_Queue();
    Initialize_Array_For_Plonix(Array_Figure_, Queue_[1].strFIG);
    reports_.drawFigure();
    Show_Figure_Bonus();
    Initialize_Array_For_Plonix(Array_Next_, Queue_[2].strFIG);
    reports_.drawNextFigure();
}

// The landed figure's time bonus goes to the total, and the countdown starts again.
void Game::Close_Time_Bonus() {
    lngTotalTime_ += 201 - intTime_;
    Show_Time_Bonus(static_cast<int16_t>(kTimeBonusTicks - intTime_));
    intTime_ = 0;
}

// The landing's own points, for the statistics.
void Game::Write_Statistics_Line(int16_t n) {
    reports_.landingScored(intFigures_, lngScore_ - lngScoreBefore_, n);
}

TickOutcome Game::End_If_Over() {
    if (!GameOver()) return TickOutcome::Landing;
    // The end is handled once: from now until the next start no tick lands anything, also
    // while the end's questions are open.
    finishing_ = true;
    events_.gameOver();
    return TickOutcome::GameOver;
}

// --- Levels --------------------------------------------------------------------------------

void Game::Level_Row_Removed(int16_t& speed) {
    ++intLines_;
    reports_.rowsRemainingChanged(kRowsPerLevel - intLines_);

    if (speed < kTopSpeed && intLines_ > kRowsPerLevel - 1) {
        speed = static_cast<int16_t>(speed + 15);
        ++intLevel_;
        intLines_ = 0;
        reports_.levelRose(intLevel_, lngScore_);
        events_.levelRose(intLevel_);
    }
}

void Game::tmrLevel_Timer() {
    ++intLevelFlash_;
    const auto colour = roundHalfEven(static_cast<double>(random_.next()) * 15);
    reports_.levelFlashed(static_cast<int>(std::clamp<int64_t>(colour, 0, 15)));
    if (intLevelFlash_ > 10) {
        reports_.levelFlashSettled(intLevel_);
        intLevelFlash_ = 0;
        events_.levelFlashDone();
    }
}

void Game::Set_Line_Bonus_Dark(int16_t n, bool dark) {
    lineBonusDark_[static_cast<size_t>(n)] = dark;
    reports_.lineBonusBlinked(n, dark);
}

void Game::tmrMigCountLines_Timer() {
    intFlashIndex_ = intLastLines_;
    ++intFlash_;
    if (intFlashIndex_ < 1 || intFlashIndex_ > 4) {
        // Nothing has been removed yet, so there is no label to blink.
        blnMigCountLines_ = false;
        intFlash_ = 0;
        events_.lineBonusBlinkDone();
        return;
    }
    // A lit label goes dark, a dark one is lit again.
    Set_Line_Bonus_Dark(intFlashIndex_, !lineBonusDark_[static_cast<size_t>(intFlashIndex_)]);
    if (intFlash_ > 5) {
        blnMigCountLines_ = false;
        Set_Line_Bonus_Dark(intFlashIndex_, false);
        intFlash_ = 0;
        events_.lineBonusBlinkDone();
    }
}

// --- The player's moves --------------------------------------------------------------------

void Game::Press_Left_Right(int16_t Index) {
    if (Index != 0 && Index != 2) return;
    reports_.moveBegan(Index == 0 ? Move::Left : Move::Right);
    if (!Enable_Move_Left_Right(Index)) return;
    bytX_ = static_cast<uint8_t>(bytX_ + Index - 1);
    events_.soundPlayed(Index == 0 ? Sound::Left : Sound::Right);
    reports_.drawFigure();
}

void Game::Release_Left_Right() {
    reports_.moveDone(Move::Left, lngButtonColor_);
    reports_.moveDone(Move::Right, lngButtonColor_);
}

void Game::Press_Rotate() {
    reports_.moveBegan(Move::Rotate);
    events_.soundPlayed(Sound::Rotate);
    Rotate_Figure();
    reports_.drawFigure();
}

void Game::Release_Rotate() {
    reports_.moveDone(Move::Rotate, lngButtonColor_);
}

void Game::Press_Down() {
    blnDrop_ = true;
    blnDownEnabled_ = false;
    reports_.moveBegan(Move::Drop);
    events_.soundPlayed(Sound::Drop);
}

// --- The demo ----------------------------------------------------------------------------

void Game::tmrDemo_Timer() {
    // The presses of the last step are let go; a drop stays black until its landing.
    for (Move m : {Move::Left, Move::Right, Move::Rotate}) reports_.moveDone(m, lngButtonColor_);
    // Two draws, the delay first: 0 to 750 ms until the next step, then the button.
    const int32_t delay = roundToInt32(static_cast<double>(random_.next()) * 750);
    events_.demoStepped(delay);
    const int64_t r = roundHalfEven(static_cast<double>(random_.next()) * 21);
    if (r <= 7)
        Press_Left_Right(0);
    else if (r <= 15)
        Press_Left_Right(2);
    else if (r <= 19)
        Press_Rotate();
    else
        Press_Down();  // also while a drop is under way or the game is paused
}

// --- Start and end -------------------------------------------------------------------------

void Game::Prepare_Restart() {
    lngScore_ = 0;
    intSpeed_ = 0;
}

void Game::Start(StartSteps& steps) {
    New_Well();
    steps.wellEmptied();
    New_Colors();
    steps.colorsDrawn();
    Pause(steps.paused());
    New_Counters();
    // Between the emptied well and the deal: the layout paints the spawn place.
    steps.countersReset();
    Deal_First_Figures();
    // Reading the records may wait for another copy's lock, painting the window meanwhile.
    steps.figuresDealt();
    Show_New_Game();
}

void Game::New_Well() {
    finishing_ = false;
    intLevel_ = 0;
    reports_.gameCleared();

    Array_Figure_ = {};
    Array_Next_ = {};
    Array_C_ = {};
    bytMaxX_ = kWellColumns - 1;
    bytMaxY_ = kWellRows - 1;
    bytX_ = 9;
    bytY_ = 0;
}

void Game::New_Colors() {
    Stir(2 * clock_.seconds() + 1);
    const auto buttonIndex = integerPart(static_cast<double>(random_.next()) * 15) + 1;
    lngButtonColor_ = kPalette[static_cast<size_t>(std::clamp<int64_t>(buttonIndex, 1, 15))];
    reports_.padColorDrawn(lngButtonColor_);
    const auto circleIndex = roundHalfEven(static_cast<double>(random_.next()) * 15);
    lngCircleColor_ = kPalette[static_cast<size_t>(std::clamp<int64_t>(circleIndex, 0, 15))];
}

void Game::Pause(bool paused) {
    reports_.gamePaused(paused);
    events_.gamePaused(paused);
    blnGame_ = !paused;
}

void Game::New_Counters() {
    lngCountLines_ = {};
    blnGame_ = true;
    reports_.scoreReset();
    intCells_ = 0;
    intFigures_ = 0;
    intLines_ = 0;
}

void Game::Deal_First_Figures() {
    for (size_t i = 1; i <= 5; ++i) {
        std::string pattern = Generate_Figure();
        Queue_[i] = FigureSlot{std::move(pattern), lngNewBonus_, blnNewZelmora_};
    }
    Initialize_Array_For_Plonix(Array_Figure_, Queue_[1].strFIG);
    Initialize_Array_For_Plonix(Array_Next_, Queue_[2].strFIG);
    reports_.firstFiguresDealt();
    Show_Figure_Bonus();
}

void Game::Show_New_Game() {
    lngSumBonus_ = 0;
    lngTotalTime_ = 0;
    reports_.drawWell();
    reports_.drawFigure();
    reports_.drawGrid();
    reports_.drawNextFigure();
    blnDownEnabled_ = true;
    blnDrop_ = false;
    reports_.gameStarted();
}

}  // namespace zelmora
