#pragma once

namespace zelmora {

// The side windows whose visibility and place are kept between runs.
enum class SideWindow {
    Records,
    Statistics,
    Future
};  // frmZelmoraFathers, frmStatistic, frmFuture

// Outer left and top edges in screen twips.
struct WindowPlace {
    float left = 0.0f;
    float top = 0.0f;
};

// The state the settings file keeps, as the main window reports and applies it. A setter
// returns false when the window or check box refuses the value.
class SettingsView {
  public:
    virtual ~SettingsView() = default;

    virtual WindowPlace mainWindowPlace() const = 0;
    virtual bool setMainWindowLeft(float twips) = 0;
    virtual bool setMainWindowTop(float twips) = 0;

    // A side window not created yet counts as hidden. Showing one loads it if needed.
    virtual bool sideWindowVisible(SideWindow window) const = 0;
    virtual bool setSideWindowVisible(SideWindow window, bool visible) = 0;
    virtual WindowPlace sideWindowPlace(SideWindow window) const = 0;
    virtual bool setSideWindowLeft(SideWindow window, float twips) = 0;
    virtual bool setSideWindowTop(SideWindow window, float twips) = 0;

    // chkMusic: 0 unchecked, 1 checked, 2 greyed.
    virtual int musicState() const = 0;
    virtual bool setMusicState(int state) = 0;
};

}  // namespace zelmora
