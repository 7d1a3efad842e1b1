/*
 * Computes window positions: docked on either side of the main frame, centred on an owner, or
 * pulled back onto a screen. The calculations use plain rectangles, and placeOnScreens works from
 * whatever list of areas it is given. availableAreas builds such a list from the current screens,
 * leaving out space the desktop reserves.
 */
#include "ui/WindowPlaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "ui/Twips.h"

namespace zelmora {

namespace {

// How far a rectangle is from another: 0 when they meet, else the sum of the gaps along x and y.
long long distanceBetween(const QRect& a, const QRect& b) {
    // Widened before subtracting so that far-apart coordinates cannot overflow an int. QRect's
    // right() is left + width - 1, so a right edge of 99 and a left edge of 150 give 51.
    const long long dx = std::max({0LL, static_cast<long long>(b.left()) - a.right(),
                                   static_cast<long long>(a.left()) - b.right()});
    const long long dy = std::max({0LL, static_cast<long long>(b.top()) - a.bottom(),
                                   static_cast<long long>(a.top()) - b.bottom()});
    return dx + dy;
}

int clampInto(int start, int length, int areaStart, int areaLength) {
    // An oversized window is pinned to the area's start; std::clamp also needs its upper bound not
    // to fall below the lower. Otherwise start 1900, length 300 in an area from 0 to 1920 gives
    // 1620.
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
    // An owner at 100, 800 wide, puts a 300-wide frame at 350; a frame wider than its owner sticks
    // out on both sides.
    const int x = ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2;
    const int y = ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2;
    return {x, y};
}

QPoint placeOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& areas) {
    if (areas.isEmpty()) return frame.topLeft();
    // At least one row is tested, even for a title height of zero or less.
    const QRect title(frame.left(), frame.top(), frame.width(), std::max(titleHeight, 1));
    const QRect* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& area : areas) {
        // One visible piece of the title bar is enough to leave the frame where it is.
        if (area.intersects(title)) return frame.topLeft();
        const long long d = distanceBetween(frame, area);
        // The strict comparison keeps the earlier area on a tie.
        if (d < best) {
            best = d;
            nearest = &area;
        }
    }
    return {clampInto(frame.left(), frame.width(), nearest->left(), nearest->width()),
            clampInto(frame.top(), frame.height(), nearest->top(), nearest->height())};
}

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

}  // namespace zelmora
