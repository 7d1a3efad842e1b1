#include "ui/flow/GamePresenter.h"

#include <algorithm>
#include <string>

#include "platform/Numeric.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

namespace {

// The pad button that shows a move.
constexpr Button buttonOf(Move move) {
    switch (move) {
        case Move::Rotate:
            return Button::Rotate;
        case Move::Left:
            return Button::Left;
        case Move::Right:
            return Button::Right;
        case Move::Drop:
            break;
    }
    return Button::Down;
}

// The colour a pad button shows while its move is held: green sideways, yellow for a turn,
// black for a drop until its landing.
constexpr Color pressedColor(Move move) {
    switch (move) {
        case Move::Left:
        case Move::Right:
            return kGreen;
        case Move::Rotate:
            return kYellow;
        case Move::Drop:
            break;
    }
    return kBlack;
}

Color paletteColor(int index) {
    return kPalette[static_cast<size_t>(std::clamp(index, 0, 15))];
}

// Points in tenths as every caption and line shows them: whole points, halves to even.
std::string pointsText(int32_t tenths) {
    return numberText(tenthsToPoints(tenths));
}

// The rows still wanted for the next level as a row of digits, "123456789" as it rises.
std::string remainingDigits(int remaining) {
    if (remaining == 0) return "123456789";
    std::string digits;
    for (int d = 1; d <= remaining; ++d) digits += static_cast<char>('0' + d);
    return digits;
}

}  // namespace

// --- A game's start -------------------------------------------------------------------------

void GamePresenter::gameCleared() {
    MainWindow& w = *window_;
    w.setCaption(Label::Remain, "");
    w.setForeColor(Label::Level, kPalette[1]);
    w.setCaption(Label::Level, "Level # 0");
    w.setCaption(Label::Position, "");
    w.setCaption(Label::NextPlace, "");
    w.setLabelVisible(Label::NextPlace, true);
}

void GamePresenter::padColorDrawn(Color rest) {
    for (Button b : {Button::Down, Button::Left, Button::Right, Button::Rotate})
        window_->setButtonColor(b, rest);
}

void GamePresenter::scoreReset() {
    window_->setCaption(Label::Score, "---");
    for (int i = 1; i <= 4; ++i) window_->setCaption(countLinesLabel(i), "");
}

// A notice left from the last game must not announce a figure that is not coming.
void GamePresenter::firstFiguresDealt() {
    window_->setLabelVisible(Label::Firma, false);
}

// As at the first start: the last game's time bonuses are not shown before the first tick (a
// restart during a pause would show them until the pause ends).
void GamePresenter::gameStarted() {
    MainWindow& w = *window_;
    w.setForeColor(Label::Score, kYellow);
    w.setCaption(Label::SumBonus, "");
    w.setCaption(Label::TimeBonus, "");
    w.setCaption(Label::TotalScore, "");
    w.setDropEnabled(true);
}

void GamePresenter::gamePaused(bool paused) {
    window_->setControlPadVisible(!paused);
}

// --- The player's moves ---------------------------------------------------------------------

void GamePresenter::moveBegan(Move move) {
    window_->setButtonColor(buttonOf(move), pressedColor(move));
    if (move == Move::Drop) window_->setDropEnabled(false);
}

void GamePresenter::moveDone(Move move, Color rest) {
    window_->setButtonColor(buttonOf(move), rest);
}

// --- The tick and the landing ---------------------------------------------------------------

void GamePresenter::timeBonusChanged(int16_t bonus, int32_t total) {
    window_->setCaption(Label::TimeBonus, numberText(bonus));
    window_->setCaption(Label::TotalScore, numberText(total));
}

// A drop had painted its button black; the notice of the landed figure comes down.
void GamePresenter::figureFixed(Color rest) {
    MainWindow& w = *window_;
    w.setButtonColor(Button::Down, rest);
    w.setLabelVisible(Label::Firma, false);
    w.setDropEnabled(true);
}

void GamePresenter::rowsScored(int16_t n, int32_t count, int32_t bonus) {
    for (int i = 1; i <= 4; ++i) window_->setForeColor(countLinesLabel(i), kYellow);
    window_->setCaption(countLinesLabel(n), numberText(n) + "-Lines*" + numberText(count) + " = " +
                                                numberText(roundHalfEven(bonus / 10.0 * count)));
}

void GamePresenter::rowsRemainingChanged(int remaining) {
    window_->setCaption(Label::Remain, remainingDigits(remaining));
}

void GamePresenter::levelRose(int16_t level, int32_t score) {
    const std::string caption = "Level # " + numberText(level);
    window_->setCaption(Label::Level, caption);
    window_->appendStatistic("..." + caption, false);
    window_->appendStatistic("...Score : " + pointsText(score), false);
}

void GamePresenter::zelmoraBonusSummed(int32_t sum) {
    if (sum > 0) window_->setCaption(Label::SumBonus, "  Zelmora Bonus : " + pointsText(sum));
}

void GamePresenter::zelmoraComesNext(bool super, int32_t bonus) {
    MainWindow& w = *window_;
    w.setLabelVisible(Label::Firma, true);
    if (super) {
        w.setForeColor(Label::Firma, kBlue);
        w.setCaption(Label::Firma, "This Is Zelmora Bonus 25000 у.е.");
        w.appendStatistic("...SUPER ZELMORA !!!", false);
    } else {
        w.setForeColor(Label::Firma, kCyan);
        w.setCaption(Label::Firma, "Zelmora-фигурка Bonus " + pointsText(bonus) + " у.е.");
        w.appendStatistic("...Zelmora", false);
    }
}

void GamePresenter::scoreChanged(int32_t score) {
    window_->setCaption(Label::Score, pointsText(score));
}

// The landing's own points, selected at the end of the list.
void GamePresenter::landingScored(int16_t figure, int32_t points, int16_t rows) {
    std::string line = numberText(figure) + ". +" + pointsText(points);
    if (rows > 0) line += " -> " + numberText(rows) + " lines";
    window_->appendStatistic(line, true);
}

// --- The flashes ----------------------------------------------------------------------------

void GamePresenter::levelFlashed(int index) {
    window_->setForeColor(Label::Level, paletteColor(index));
}

void GamePresenter::levelFlashSettled(int16_t level) {
    window_->setForeColor(Label::Level, paletteColor(level + 1));
}

void GamePresenter::lineBonusBlinked(int16_t n, bool dark) {
    window_->setForeColor(countLinesLabel(n), dark ? kBlack : kYellow);
}

// --- Painting -------------------------------------------------------------------------------

void GamePresenter::drawWell() {
    window_->Draw_Array_C();
}
void GamePresenter::drawGrid() {
    window_->Draw_Grid();
}
void GamePresenter::drawFigure() {
    window_->Draw_Figure();
}
void GamePresenter::drawNextFigure() {
    window_->drawNextFigure();
}
void GamePresenter::drawFuture() {
    window_->drawFuture();
}

}  // namespace zelmora
