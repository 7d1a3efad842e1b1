/*
 * Swallows captions, colours, visibility, statistics and paints. Text arrives as a string_view and
 * is not copied, so a label's change costs only the call here, and there is no state to reset
 * between runs.
 */
#pragma once

#include "engine/GameView.h"

namespace zelmora {

// Shows nothing and keeps nothing: the engine measured alone.
class NullGameView final : public GameView {
  public:
    void setCaption(Label, std::string_view) override {}
    void setForeColor(Label, Color) override {}
    void setLabelVisible(Label, bool) override {}
    void setButtonColor(Button, Color) override {}
    void setDropEnabled(bool) override {}
    void setControlPadVisible(bool) override {}
    void appendStatistic(std::string_view, bool) override {}
    void drawWell() override {}
    void drawGrid() override {}
    void drawFigure() override {}
    void drawNextFigure() override {}
    void drawFuture() override {}
};

}  // namespace zelmora
