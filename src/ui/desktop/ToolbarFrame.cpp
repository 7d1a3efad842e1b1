#include "ui/desktop/ToolbarFrame.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/desktop/MotifHints.h"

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
class ToolbarMarker : public QObject {
  public:
    explicit ToolbarMarker(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WinIdChange) {
            QWindow* handle = window_->windowHandle();
            if (handle != nullptr && handle != watchedHandle_) {
                watchedHandle_ = handle;
                handle->installEventFilter(this);
            }
            if (handle != nullptr && handle->handle() != nullptr) markAsToolbar(window_);
        } else if (watched == watchedHandle_ && event->type() == QEvent::PlatformSurface &&
                   static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                       QPlatformSurfaceEvent::SurfaceCreated) {
            markAsToolbar(window_);
        } else if (watched == window_ && event->type() == QEvent::Show) {
            setMotifHints(window_, toolbarMotifHints(window_->windowFlags()));
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> window_;
    QPointer<QWindow> watchedHandle_;
};

}  // namespace

void frameAsToolbar(QWidget* window) {
    new ToolbarMarker(window);
}

}  // namespace zelmora
