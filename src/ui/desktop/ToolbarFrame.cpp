#include "ui/desktop/ToolbarFrame.h"

#include <QWidget>
#include <QWindow>

#include "ui/desktop/MotifHints.h"
#include "ui/desktop/NativeWindowWatcher.h"

namespace zelmora {

namespace {

void markAsToolbar(QWidget* window) {
    // The attribute acts only when it changes, and a native window created anew has lost it.
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
}

// Marks the window each time its native window is created, before it is mapped, and hints its
// title bar at each show, before the map that the show then asks for. The native window is left
// to be created when the window is first shown: created earlier, it would take the place given
// before its show for the client area's rather than the frame's.
class ToolbarMarker : public NativeWindowWatcher {
  public:
    using NativeWindowWatcher::NativeWindowWatcher;

  private:
    void nativeWindowCreated() override { markAsToolbar(window()); }
    void widgetShown() override {
        setMotifHints(window(), toolbarMotifHints(window()->windowFlags()));
    }
};

}  // namespace

void frameAsToolbar(QWidget* window) {
    new ToolbarMarker(window);
}

}  // namespace zelmora
