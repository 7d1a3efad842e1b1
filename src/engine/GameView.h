#pragma once

#include <string_view>

#include "engine/Colors.h"
#include "engine/GameElements.h"

namespace zelmora {

// What the player sees of the game while it runs: the main window implements it, tests record
// it. Only the rules write through it; what they need to know again they keep themselves.
class GameView {
  public:
    virtual ~GameView() = default;

    // Labels. Texts are UTF-8.
    virtual void setCaption(Label label, std::string_view text) = 0;
    virtual void setForeColor(Label label, Color color) = 0;
    virtual void setLabelVisible(Label label, bool visible) = 0;

    // The control pad; while it is away the pause label shows in its place.
    virtual void setButtonColor(Button button, Color color) = 0;
    virtual void setDropEnabled(bool enabled) = 0;
    virtual void setControlPadVisible(bool visible) = 0;

    // The statistics list: lines are only appended; the per-figure line is also selected.
    virtual void appendStatistic(std::string_view line, bool select) = 0;

    // Painting: the whole well (fixed cells on black), its grid, the window around the falling
    // figure, the next figure and the three future figures.
    virtual void drawWell() = 0;
    virtual void drawGrid() = 0;
    virtual void drawFigure() = 0;
    virtual void drawNextFigure() = 0;
    virtual void drawFuture() = 0;
};

}  // namespace zelmora
