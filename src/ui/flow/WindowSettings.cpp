#include "ui/flow/WindowSettings.h"

#include <cmath>
#include <optional>

#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/WindowPlaces.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

namespace {

// A place from the file that no window can take is refused.
std::optional<int> placePixels(float twips) {
    if (!std::isfinite(twips) || std::fabs(twips) > 1.0e6f) return std::nullopt;
    return twipsToPixels(twips);
}

WindowPlace screenPlaceOf(const QWidget* window) {
    const QPoint corner = outerFrame(window).topLeft();
    return WindowPlace{static_cast<float>(pixelsToTwips(corner.x())),
                       static_cast<float>(pixelsToTwips(corner.y()))};
}

// A stored place is taken as long as the title bar stays on some screen, where the player can
// reach it; one off every screen (a monitor removed, a hand-edited file) comes back onto the
// nearest one before the window is moved, so no coordinate beyond the screens reaches the
// window system, which holds them in 16 bits. The left edge comes first and is kept within the
// screens' columns; the top, read last, settles the whole place.
bool moveLeft(QWidget* window, float twips) {
    const auto x = placePixels(twips);
    if (!x) return false;
    const QRect frame = window->frameGeometry();
    QList<QRect> columns;
    for (const QRect& area : availableAreas())
        columns.append(QRect(area.left(), frame.top(), area.width(), 1));
    const int left = placeOnScreens(QRect(QPoint(*x, frame.top()), frame.size()), 1, columns).x();
    window->move(left, frame.top());
    if (left != *x) wholeOnceFramed(window);
    return true;
}

bool moveTop(QWidget* window, float twips) {
    const auto y = placePixels(twips);
    if (!y) return false;
    const QRect frame = window->frameGeometry();
    const int title = window->geometry().top() - frame.top();
    const QRect stored(QPoint(frame.left(), *y), frame.size());
    const QPoint place = placeOnScreens(stored, title, availableAreas());
    window->move(place);
    if (place != stored.topLeft()) wholeOnceFramed(window);
    return true;
}

}  // namespace

QWidget* WindowSettings::sideWindow(SideWindow window) const {
    SideWindows& side = main_.sideWindows();
    switch (window) {
        case SideWindow::Records:
            return side.records();
        case SideWindow::Statistics:
            return side.statistic();
        case SideWindow::Future:
            return side.future();
    }
    return side.records();
}

WindowPlace WindowSettings::mainWindowPlace() const {
    return screenPlaceOf(&main_);
}
bool WindowSettings::setMainWindowLeft(float twips) {
    return moveLeft(&main_, twips);
}
bool WindowSettings::setMainWindowTop(float twips) {
    return moveTop(&main_, twips);
}

bool WindowSettings::sideWindowVisible(SideWindow window) const {
    return main_.sideWindows().created() &&
           (sideWindow(window)->isVisible() || showPending_[static_cast<size_t>(window)]);
}

bool WindowSettings::setSideWindowVisible(SideWindow window, bool visible) {
    QWidget* w = sideWindow(window);
    const bool later = visible && !w->isVisible();
    showPending_[static_cast<size_t>(window)] = later;
    if (!later) SideWindows::setShown(w, visible);
    return true;
}

// A side window is transient for the main window, and window managers take it as such (to
// minimise it with the main window, to leave it no minimise box of its own) only when the main
// window is mapped before it: the main window is shown first.
void WindowSettings::showIfPending(SideWindow window) {
    bool& pending = showPending_[static_cast<size_t>(window)];
    if (!pending) return;
    pending = false;
    if (!main_.isVisible()) main_.show();
    SideWindows::setShown(sideWindow(window), true);
}

void WindowSettings::showPending() {
    for (SideWindow window : {SideWindow::Records, SideWindow::Statistics, SideWindow::Future})
        showIfPending(window);
}

WindowPlace WindowSettings::sideWindowPlace(SideWindow window) const {
    return screenPlaceOf(sideWindow(window));
}
bool WindowSettings::setSideWindowLeft(SideWindow window, float twips) {
    return moveLeft(sideWindow(window), twips);
}
bool WindowSettings::setSideWindowTop(SideWindow window, float twips) {
    const bool moved = moveTop(sideWindow(window), twips);
    showIfPending(window);
    return moved;
}

int WindowSettings::musicState() const {
    switch (main_.musicBox()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    return 0;
}

bool WindowSettings::setMusicState(int state) {
    if (state < 0 || state > 2) return false;
    main_.setMusicBox(state == 0 ? Qt::Unchecked : state == 1 ? Qt::Checked : Qt::PartiallyChecked);
    return true;
}

}  // namespace zelmora
