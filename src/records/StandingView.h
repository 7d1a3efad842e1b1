#pragma once

#include <string_view>

#include "engine/Colors.h"
#include "engine/GameElements.h"

namespace zelmora {

// The four menu buttons that flash after the running score overtakes an entry.
enum class MenuButton { Pause, Help, Demo, Exit };  // chkPause, chkHelp, chkDemo, chkExit

// What the live standing shows. The label and statistics operations have the same signatures as
// in GameView, so the main window implements both with one set of methods.
class StandingView {
  public:
    virtual ~StandingView() = default;

    // lblPosition and lblNextPlace. Texts are UTF-8.
    virtual void setCaption(Label label, std::string_view text) = 0;
    virtual void setForeColor(Label label, Color color) = 0;
    virtual void setLabelVisible(Label label, bool visible) = 0;

    // Selects a line (0-based) of the records window's list.
    virtual void selectTableLine(int index) = 0;
    virtual void appendStatistic(std::string_view line, bool select) = 0;
    virtual void setMenuButtonColor(MenuButton button, Color color) = 0;
};

}  // namespace zelmora
