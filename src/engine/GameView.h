#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Colors.h"
#include "engine/GameElements.h"

namespace zelmora {

// Everything the player sees or hears of the game goes through this interface. The main window
// implements it, passing the sounds and the standing on to the game's controller, which owns
// them; tests record it.
class GameView {
  public:
    virtual ~GameView() = default;

    // Labels. Texts are UTF-8.
    virtual void setCaption(Label label, std::string_view text) = 0;
    virtual void setForeColor(Label label, Color color) = 0;
    virtual Color foreColor(Label label) const = 0;
    virtual void setLabelVisible(Label label, bool visible) = 0;

    // The control pad and the next-figure circle.
    virtual void setButtonColor(Button button, Color color) = 0;
    virtual void setDropEnabled(bool enabled) = 0;
    virtual void setCircleColor(Color color) = 0;

    // The statistics list: lines are only appended; the per-figure line is also selected.
    virtual void clearStatistics() = 0;
    virtual void appendStatistic(std::string_view line, bool select) = 0;

    virtual void playSound(Sound sound) = 0;

    // Painting: the whole well (fixed cells on black), its grid, the window around the falling
    // figure, the next figure and the three future figures.
    virtual void drawWell() = 0;
    virtual void drawGrid() = 0;
    virtual void drawFigure() = 0;
    virtual void drawNextFigure() = 0;
    virtual void drawFuture() = 0;

    virtual void setTimer(Timer timer, bool enabled) = 0;
    virtual bool timerEnabled(Timer timer) const = 0;
    // The delay until the timer's next tick, counted from now; 0 means as soon as possible.
    virtual void setTimerInterval(Timer timer, int ms) = 0;

    // The window around the game.
    virtual void setBackBlack() = 0;  // the main window's back colour
    virtual void setControlPadVisible(bool visible) = 0;
    virtual void layoutWindow() = 0;     // Minimize_Window
    virtual void placePauseLabel() = 0;  // lblPause to fraControl's corner

    // The running score's standing after a landing, in whole points.
    virtual void updatePlace(int32_t points) = 0;
};

}  // namespace zelmora
