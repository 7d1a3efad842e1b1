#pragma once

#include "engine/GameView.h"

namespace zelmora {

// The game's view, bound to the main window once the window exists: the game is made before the
// window, which is given the game it draws. Every operation is passed on to the bound view;
// unbound, nothing is shown and the queries answer as for a blank window.
class GameViewRelay final : public GameView {
  public:
    void bind(GameView* view) { view_ = view; }

    void setCaption(Label label, std::string_view text) override;
    void setForeColor(Label label, Color color) override;
    Color foreColor(Label label) const override;
    void setLabelVisible(Label label, bool visible) override;
    void setButtonColor(Button button, Color color) override;
    void setDropEnabled(bool enabled) override;
    void setCircleColor(Color color) override;
    void clearStatistics() override;
    void appendStatistic(std::string_view line, bool select) override;
    void playSound(Sound sound) override;
    void drawWell() override;
    void drawGrid() override;
    void drawFigure() override;
    void drawNextFigure() override;
    void drawFuture() override;
    void setTimer(Timer timer, bool enabled) override;
    bool timerEnabled(Timer timer) const override;
    void setTimerInterval(Timer timer, int ms) override;
    void setBackBlack() override;
    void setControlPadVisible(bool visible) override;
    void layoutWindow() override;
    void placePauseLabel() override;
    void updatePlace(int32_t points) override;

  private:
    GameView* view_ = nullptr;
};

}  // namespace zelmora
