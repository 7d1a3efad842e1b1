/*
 * Watches key events across the whole application, keeps those meant for widgets of one window,
 * and translates them to virtual-key codes for two callbacks. Keys that virtualKey does not map,
 * and keys for other windows, carry on to their receivers untouched.
 */
#include "ui/desktop/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zelmora {

KeyPreview::KeyPreview(QWidget* window, std::function<void(int)> keyDown,
                       std::function<void(int)> keyUp)
    : QObject(window), window_(window), keyDown_(std::move(keyDown)), keyUp_(std::move(keyUp)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    // The application object may already be gone when the window is destroyed late.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

int KeyPreview::virtualKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return kEscape;
        case Qt::Key_Left:
            return kLeft;
        case Qt::Key_Up:
            return kUp;
        case Qt::Key_Right:
            return kRight;
        case Qt::Key_Down:
            return kDown;
        default:
            // Zero means "not one of ours" and makes eventFilter let the key through.
            return 0;
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt first sends a key to the QWindow, which is no widget; passing that one on avoids calling
    // back twice. A child dialog is its own window(), so its keys are left alone too.
    if (widget == nullptr || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = virtualKey(key->key());
    if (vk == 0) return false;
    // Taken here, the key is not passed on to the focused control or up to its parents, so it
    // is handled exactly once.
    if (type == QEvent::KeyPress)
        keyDown_(vk);
    else if (!key->isAutoRepeat())
        keyUp_(vk);
    // Auto-repeated releases are swallowed here as well, though no callback runs for them.
    return true;
}

}  // namespace zelmora
