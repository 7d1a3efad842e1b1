#pragma once

#include <array>

#include "settings/SettingsView.h"

class QWidget;

namespace zelmora {

class MainWindow;

// What the settings file keeps, read from and applied to the windows: the outer places of the
// main window and of the side windows in twips of the screen, their visibility, and the Music box.
class WindowSettings : public SettingsView {
  public:
    explicit WindowSettings(MainWindow& main) : main_(main) {}

    WindowPlace mainWindowPlace() const override;
    bool setMainWindowLeft(float twips) override;
    bool setMainWindowTop(float twips) override;
    bool sideWindowVisible(SideWindow window) const override;
    bool setSideWindowVisible(SideWindow window, bool visible) override;
    WindowPlace sideWindowPlace(SideWindow window) const override;
    bool setSideWindowLeft(SideWindow window, float twips) override;
    bool setSideWindowTop(SideWindow window, float twips) override;
    int musicState() const override;
    bool setMusicState(int state) override;

    // Shows the side windows that were made visible but whose place never came.
    void showPending();

  private:
    QWidget* sideWindow(SideWindow window) const;
    void showIfPending(SideWindow window);

    MainWindow& main_;
    // A window manager puts a window's frame where the window was moved before it is shown, but
    // its client area there when it is moved just after: a side window read as visible is
    // shown once its place is set.
    std::array<bool, 3> showPending_{};
};

}  // namespace zelmora
