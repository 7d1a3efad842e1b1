#include "ui/widgets/DirectRepaint.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "ui/widgets/WindowPut.h"

namespace zelmora {

namespace {

// The rectangles drawn this turn, all in one top-level window (another window's first flushes
// these).
struct Pending {
    QPointer<QWidget> top;
    QRegion region;
    bool hooked = false;  // flushed whenever the event loop is about to wait
};
Pending& pending() {
    static Pending p;
    return p;
}

// Debugging a picture on the screen starts with the question whether the shortcut drew it.
bool& switchedOn() {
    static bool on = qEnvironmentVariableIntValue("ZELMORA_QT_REPAINT") == 0;
    return on;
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

// The opaque widgets whose rectangles a walk took away.
using Covers = std::vector<QPointer<QWidget>>;

// Takes from the region (in the widgets' parent's coordinates) what the widgets from the index
// on cover, adding each to covers; false if one that is not opaque, and not among those drawn
// with the region, lies over some of it.
bool takeCovered(QRegion& region, const QObjectList& widgets, qsizetype from,
                 const QList<const QWidget*>& drawnOver, Covers& covers) {
    for (qsizetype i = from; i < widgets.size() && !region.isEmpty(); ++i) {
        if (!widgets[i]->isWidgetType()) continue;
        auto* other = static_cast<QWidget*>(widgets[i]);
        if (other->isWindow() || !other->isVisible() || !region.intersects(other->geometry()) ||
            drawnOver.contains(other))
            continue;
        if (!opaque(*other)) return false;
        region -= other->geometry();
        covers.emplace_back(other);
    }
    return true;
}

// The part of the widget's rectangle that shows, in the top-level window's coordinates (what
// opaque widgets over it cover taken away), or nothing if a widget that is not opaque lies over
// some of it or the widget sits in a native window of its own. Every widget the walk looks at is
// handed to watch, and every opaque widget it takes away to covers.
std::optional<QRegion> shownPart(QWidget& widget, const QRect& rect,
                                 const std::function<void(QWidget*)>& watch,
                                 const QList<const QWidget*>& drawnOver, Covers& covers) {
    QRegion region(rect);
    watch(&widget);
    for (QObject* child : widget.children())
        if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
    if (!takeCovered(region, widget.children(), 0, drawnOver, covers)) return std::nullopt;
    QWidget* at = &widget;
    while (!at->isWindow() && !region.isEmpty()) {
        if (at->internalWinId() != 0) return std::nullopt;
        QWidget* parent = at->parentWidget();
        region.translate(at->pos());
        region &= parent->rect();
        const QObjectList& siblings = parent->children();
        watch(parent);
        for (QObject* sibling : siblings)
            if (sibling->isWidgetType()) watch(static_cast<QWidget*>(sibling));
        if (!takeCovered(region, siblings, siblings.indexOf(at) + 1, drawnOver, covers))
            return std::nullopt;
        at = parent;
    }
    return region;
}

// What the walk over the widgets decides for a widget's whole rectangle changes only when a
// widget it looked at is shown, hidden, moved, resized, raised or lowered, gets or loses a child,
// a native window or a parent: until then the part of a smaller
// rectangle that shows is the whole rectangle's part cut to it. An opaque widget over the
// rectangle may stop being opaque (a colour, a fill switched off; the pad's buttons change their
// colours at every key), so the widgets taken away are checked again at every use instead.
class ShownParts final : public QObject {
  public:
    static ShownParts& instance() {
        static ShownParts* parts = new ShownParts;  // lives as long as the widgets it watches
        return *parts;
    }

    std::optional<QRegion> of(QWidget& widget, const QRect& rect) {
        auto it = parts_.find(&widget);
        if (it == parts_.end() || !stillOpaque(*it)) it = parts_.insert(&widget, walk(widget));
        if (!it->region) {
            Covers unused;
            return shownPart(
                widget, rect, [](QWidget*) {}, {}, unused);
        }
        return *it->region & rect.translated(it->origin);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ZOrderChange:
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
            case QEvent::ParentChange:
            case QEvent::WinIdChange:
                parts_.clear();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    struct Part {
        std::optional<QRegion> region;  // the whole rectangle's, in the window's coordinates
        QPoint origin;                  // the widget's in the window's
        Covers over;                    // the opaque widgets whose rectangles it lacks
    };

    Part walk(QWidget& widget) {
        Part part;
        const auto watch = [this](QWidget* other) {
            if (watched_.contains(other)) return;
            watched_.insert(other);
            other->installEventFilter(this);
            connect(other, &QObject::destroyed, this, [this](QObject* gone) {
                watched_.remove(gone);
                parts_.clear();
            });
        };
        part.region = shownPart(widget, widget.rect(), watch, {}, part.over);
        if (part.region) part.origin = widget.mapTo(widget.window(), QPoint(0, 0));
        return part;
    }

    static bool stillOpaque(const Part& part) {
        for (const QPointer<QWidget>& other : part.over)
            if (other.isNull() || !opaque(*other)) return false;
        return true;
    }

    QHash<const QWidget*, Part> parts_;
    QSet<QObject*> watched_;
};

}  // namespace

// Where the widget's rectangle can be drawn straight into its window's backing store: the
// window, its store and the part of the rectangle that shows there (empty if none does).
struct DirectRepaint::Target {
    QWidget* top = nullptr;
    QBackingStore* store = nullptr;
    QRegion shown;
};

bool DirectRepaint::enabled() {
    return switchedOn();
}

void DirectRepaint::setEnabled(bool on) {
    flush();
    switchedOn() = on;
}

std::optional<DirectRepaint::Target> DirectRepaint::targetOf(
    QWidget& widget, const QRect& rect, const QList<const QWidget*>& drawnOver) {
    if (!switchedOn() || !platformAllows() || !widget.isVisible() || !widget.updatesEnabled())
        return std::nullopt;
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr ||
        store->size() != top->size())
        return std::nullopt;
    // A walk that takes some widgets as drawn is not the one kept for the widget: it is made anew
    // (the window's surface under a few of its controls, once a landing).
    Covers unused;
    std::optional<QRegion> shown =
        drawnOver.isEmpty() ? ShownParts::instance().of(widget, rect & widget.rect())
                            : shownPart(
                                  widget, rect & widget.rect(), [](QWidget*) {}, drawnOver, unused);
    if (!shown) return std::nullopt;
    return Target{top, store, std::move(*shown)};
}

void DirectRepaint::drawInto(const Target& target, QWidget& widget,
                             const std::function<void(QPoint origin)>& draw) {
    if (pending().top != target.top) flush();
    target.store->beginPaint(target.shown);
    draw(widget.mapTo(target.top, QPoint(0, 0)));
    target.store->endPaint();
    Pending& p = pending();
    p.top = target.top;
    p.region += target.shown;
    if (p.hooked) return;
    // The end of the turn is when the event loop is about to wait: a flush then costs no event
    // of its own and no wake-up of the loop. Without a dispatcher, a posted call does it.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &DirectRepaint::flush);
        p.hooked = true;
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &DirectRepaint::flush,
                              Qt::QueuedConnection);
}

bool DirectRepaint::paint(QWidget& widget, const QRect& rect, const PainterDraw& draw,
                          const QList<const QWidget*>& drawnOver) {
    const std::optional<Target> target = targetOf(widget, rect, drawnOver);
    if (!target) return false;
    if (target->shown.isEmpty()) return true;
    drawInto(*target, widget, [&](QPoint origin) {
        QPainter painter(target->store->paintDevice());
        painter.setClipRegion(target->shown);
        painter.translate(origin);
        draw(painter);
    });
    return true;
}

// At one device pixel to the pixel an opaque picture of 32-bit pixels goes into a store of 32-bit
// pixels row by row, as the painter would put it, without the painter's setting up.
bool DirectRepaint::copy(QWidget& widget, const QRect& rect, const QImage& picture,
                         const QRectF& at) {
    const std::optional<Target> target = targetOf(widget, rect);
    if (!target) return false;
    if (target->shown.isEmpty()) return true;
    const auto rows32 = [](const QImage& i) {
        return i.format() == QImage::Format_RGB32 || i.format() == QImage::Format_ARGB32 ||
               i.format() == QImage::Format_ARGB32_Premultiplied;
    };
    drawInto(*target, widget, [&](QPoint origin) {
        // The store's device is known once its painting has begun.
        QPaintDevice* device = target->store->paintDevice();
        auto* image =
            device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
        const bool plain = image != nullptr && image->devicePixelRatio() == 1.0 && rows32(*image) &&
                           picture.format() == QImage::Format_RGB32 && QRectF(at.toRect()) == at &&
                           at.toRect().size() == picture.size();
        if (!plain) {
            QPainter painter(device);
            painter.setClipRegion(target->shown);
            painter.translate(origin);
            painter.drawImage(at, picture);
            return;
        }
        const QPoint source = origin + at.toRect().topLeft();
        for (const QRect& part : target->shown) {
            const auto bytes = static_cast<size_t>(part.width()) * 4;
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memcpy(image->scanLine(y) + static_cast<size_t>(part.left()) * 4,
                            picture.constScanLine(y - source.y()) +
                                static_cast<size_t>(part.left() - source.x()) * 4,
                            bytes);
        }
    });
    return true;
}

void DirectRepaint::flush() {
    Pending& p = pending();
    if (p.region.isEmpty()) return;
    const QRegion region = std::exchange(p.region, QRegion());
    QWidget* top = p.top;
    if (top == nullptr || region.isEmpty()) return;
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr) return;
    // On X the rectangles go straight to the window; the store's flush is the way elsewhere.
    QPaintDevice* device = store->paintDevice();
    if (device != nullptr && device->devType() == QInternal::Image &&
        putOnWindow(*handle, *static_cast<const QImage*>(device), region))
        return;
    store->flush(region, handle);
}

}  // namespace zelmora
