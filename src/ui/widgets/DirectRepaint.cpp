#include "ui/widgets/DirectRepaint.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

namespace zelmora {

namespace {

// The rectangles drawn this turn, all in one top-level window (another window's first flushes
// these).
struct Pending {
    QPointer<QWidget> top;
    QRegion region;
    bool posted = false;
};
Pending& pending() {
    static Pending p;
    return p;
}

// On X and offscreen a backing store is an image that the program flushes when it likes. A
// Wayland backing store hands its buffers to the compositor frame by frame: there the repaint
// manager keeps the pace.
bool platformAllows() {
    static const bool allows = [] {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name == QLatin1String("offscreen");
    }();
    return allows;
}

// Whether a widget paints every pixel of its rectangle: a plain opaque background filled for it,
// or the promise of an opaque paint event.
bool opaque(const QWidget& widget) {
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent)) return true;
    if (!widget.autoFillBackground()) return false;
    const QBrush back = widget.palette().brush(widget.backgroundRole());
    return back.style() == Qt::SolidPattern && back.isOpaque();
}

// Takes from the region (in the widgets' parent's coordinates) what the widgets from the index
// on cover; false if one that is not opaque lies over some of it.
bool takeCovered(QRegion& region, const QObjectList& widgets, qsizetype from) {
    for (qsizetype i = from; i < widgets.size() && !region.isEmpty(); ++i) {
        const auto* other = qobject_cast<const QWidget*>(widgets[i]);
        if (other == nullptr || other->isWindow() || !other->isVisible() ||
            !region.intersects(other->geometry()))
            continue;
        if (!opaque(*other)) return false;
        region -= other->geometry();
    }
    return true;
}

// The part of the widget's rectangle that shows, in the top-level window's coordinates (what
// opaque widgets over it cover taken away), or nothing if a widget that is not opaque lies over
// some of it or the widget sits in a native window of its own.
std::optional<QRegion> shownPart(QWidget& widget, const QRect& rect) {
    QRegion region(rect);
    if (!takeCovered(region, widget.children(), 0)) return std::nullopt;
    QWidget* at = &widget;
    while (!at->isWindow() && !region.isEmpty()) {
        if (at->internalWinId() != 0) return std::nullopt;
        QWidget* parent = at->parentWidget();
        region.translate(at->pos());
        region &= parent->rect();
        const QObjectList& siblings = parent->children();
        if (!takeCovered(region, siblings, siblings.indexOf(at) + 1)) return std::nullopt;
        at = parent;
    }
    return region;
}

}  // namespace

bool DirectRepaint::paint(QWidget& widget, const QRect& rect, const Draw& draw) {
    if (!platformAllows() || !widget.isVisible() || !widget.updatesEnabled()) return false;
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr ||
        store->size() != top->size())
        return false;
    const std::optional<QRegion> shown = shownPart(widget, rect & widget.rect());
    if (!shown) return false;
    if (shown->isEmpty()) return true;
    if (pending().top != top) flush();
    store->beginPaint(*shown);
    {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(*shown);
        painter.translate(widget.mapTo(top, QPoint(0, 0)));
        draw(painter);
    }
    store->endPaint();
    Pending& p = pending();
    p.top = top;
    p.region += *shown;
    if (!p.posted) {
        p.posted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &DirectRepaint::flush,
                                  Qt::QueuedConnection);
    }
    return true;
}

void DirectRepaint::flush() {
    Pending& p = pending();
    p.posted = false;
    const QRegion region = std::exchange(p.region, QRegion());
    QWidget* top = p.top;
    if (top == nullptr || region.isEmpty()) return;
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (handle != nullptr && handle->isExposed() && store != nullptr) store->flush(region, handle);
}

}  // namespace zelmora
