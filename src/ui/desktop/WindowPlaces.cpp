/*
 * Computes window corners as plain rectangle arithmetic, and applies one of them to a live window
 * after it has been framed. The placing functions take the screen areas as an argument, so they
 * touch no screen themselves; availableAreas supplies the current ones. placeOnScreens falls back
 * on wholeOnScreens, which picks an area by distance and clamps each axis into it. wholeOnceFramed
 * runs that same step later, from an event filter that waits for the frame and then removes
 * itself.
 */
#include "ui/desktop/WindowPlaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

// How far a rectangle is from another: 0 when they meet, else the sum of the gaps along x and y.
long long distanceBetween(const QRect& a, const QRect& b) {
    // QRect::right() is left + width - 1, so a frame starting at 2000 beside an area 0 to 1919 is
    // 81 away. Widening to long long keeps far-apart coordinates from overflowing the subtraction.
    const long long dx = std::max({0LL, static_cast<long long>(b.left()) - a.right(),
                                   static_cast<long long>(a.left()) - b.right()});
    const long long dy = std::max({0LL, static_cast<long long>(b.top()) - a.bottom(),
                                   static_cast<long long>(a.top()) - b.bottom()});
    return dx + dy;
}

int clampInto(int start, int length, int areaStart, int areaLength) {
    // This also keeps the upper bound above the lower one, as std::clamp requires. Otherwise a
    // start of 1800 with length 300 in an area 0 to 1920 becomes 1620.
    if (length >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

DockedPlaces dockedPlaces(const QRect& mainFrame, int recordsWidth, int futureWidth) {
    const double left = pixelsToTwips(mainFrame.left());
    const double top = pixelsToTwips(mainFrame.top());
    const double width = pixelsToTwips(mainFrame.width());
    const int y = twipsToPixels(top);
    return DockedPlaces{
        .records = {twipsToPixels(left - pixelsToTwips(recordsWidth) - 20), y},
        .statistic = {twipsToPixels(left + width + pixelsToTwips(futureWidth) + 40), y},
        .future = {twipsToPixels(left + width + 20), y},
    };
}

QPoint centredOn(const QRect& ownerFrame, QSize frame) {
    const int x = ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2;
    const int y = ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2;
    return {x, y};
}

QPoint wholeOnScreens(const QRect& frame, const QList<QRect>& areas) {
    const QRect* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& area : areas) {
        const long long d = distanceBetween(frame, area);
        // The strict comparison lets the earlier area win a tie; with no areas the frame keeps its
        // corner.
        if (d < best) {
            best = d;
            nearest = &area;
        }
    }
    if (nearest == nullptr) return frame.topLeft();
    return {clampInto(frame.left(), frame.width(), nearest->left(), nearest->width()),
            clampInto(frame.top(), frame.height(), nearest->top(), nearest->height())};
}

QPoint placeOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& areas) {
    // A title height of zero or less is still tested as one row.
    const QRect title(frame.left(), frame.top(), frame.width(), std::max(titleHeight, 1));
    for (const QRect& area : areas)
        if (area.intersects(title)) return frame.topLeft();
    return wholeOnScreens(frame, areas);
}

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

namespace {

class WholeOnceFramed : public QObject {
  public:
    explicit WholeOnceFramed(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The first paint comes after the frame, and after the moves a window system makes as
        // it puts the frame on.
        if (watched == window_ && type == QEvent::Paint &&
            window_->frameGeometry().size() != window_->size()) {
            // Removed before the move, so that events it causes do not come back here; deleteLater
            // because this object is still running its own filter.
            window_->removeEventFilter(this);
            const QRect frame = window_->frameGeometry();
            const QPoint place = wholeOnScreens(frame, availableAreas());
            if (place != frame.topLeft()) window_->move(place);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
};

}  // namespace

void wholeOnceFramed(QWidget* window) {
    // A window already waiting for its frame gets no second watcher; the window owns the one it
    // has.
    for (QObject* child : window->children())
        if (dynamic_cast<WholeOnceFramed*>(child) != nullptr) return;
    new WholeOnceFramed(window);
}

}  // namespace zelmora
