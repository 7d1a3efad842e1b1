/*
 * Turns events of a widget and its QWindow into calls that subclasses override: native window
 * created, widget shown, native window shown. The QWindow is picked up once the widget reports a
 * native id, and is then watched as well.
 */
#include "ui/desktop/NativeWindowWatcher.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>

namespace zelmora {

NativeWindowWatcher::NativeWindowWatcher(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool NativeWindowWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WinIdChange) {
        // The widget's first native window is created before the filter can watch it.
        QWindow* handle = window_->windowHandle();
        // Skips a handle already watched; a new QWindow replaces it and gets its own filter.
        if (handle != nullptr && handle != watchedHandle_) {
            watchedHandle_ = handle;
            handle->installEventFilter(this);
        }
        // The id also changes when a native window goes away, and then there is no creation to
        // report.
        if (handle != nullptr && handle->handle() != nullptr) nativeWindowCreated();
    } else if (watched == watchedHandle_ && event->type() == QEvent::PlatformSurface &&
               static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceCreated) {
        // Catches a native window made anew under the same QWindow, for instance after destroy().
        nativeWindowCreated();
    } else if (watched == window_ && event->type() == QEvent::Show) {
        widgetShown();
    } else if (watched == watchedHandle_ && event->type() == QEvent::Show) {
        nativeWindowShown();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelmora
