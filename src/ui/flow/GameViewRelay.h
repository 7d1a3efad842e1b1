#pragma once

#include "engine/GameView.h"

namespace zelmora {

// The game's view, bound to the main window once the window exists: the game is made before the
// window, which is given the game it draws. Every operation is passed on to the bound view;
// unbound, nothing is shown.
class GameViewRelay final : public GameView {
  public:
    void bind(GameView* view) { view_ = view; }

    void setCaption(Label label, std::string_view text) override;
    void setForeColor(Label label, Color color) override;
    void setLabelVisible(Label label, bool visible) override;
    void setButtonColor(Button button, Color color) override;
    void setDropEnabled(bool enabled) override;
    void setControlPadVisible(bool visible) override;
    void appendStatistic(std::string_view line, bool select) override;
    void drawWell() override;
    void drawGrid() override;
    void drawFigure() override;
    void drawNextFigure() override;
    void drawFuture() override;

  private:
    GameView* view_ = nullptr;
};

}  // namespace zelmora
