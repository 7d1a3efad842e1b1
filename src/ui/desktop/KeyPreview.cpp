#include "ui/desktop/KeyPreview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace zelmora {

KeyPreview::KeyPreview(QWidget* window, std::function<void(int)> keyDown,
                       std::function<void(int)> keyUp)
    : QObject(window), window_(window), keyDown_(std::move(keyDown)), keyUp_(std::move(keyUp)) {
    watch(window);
}

// A key goes to the widget with the focus, or to the window when none has it: the preview sits on
// the window and each of its widgets, those added later too, rather than on the whole program,
// where it would be asked about every event of every object (each timer's, each wake-up's). It
// sits on the widgets, not on the native window, which Qt may create anew and which events sent
// to a widget pass by.
void KeyPreview::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QObject* child : widget->children())
        if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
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
    if (type == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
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
    return true;
}

}  // namespace zelmora
