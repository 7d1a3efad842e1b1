#include "ui/windows/SideWindows.h"

#include <QListWidget>

#include "ui/desktop/MapPlacement.h"
#include "ui/windows/FutureWindow.h"
#include "ui/windows/RecordsWindow.h"
#include "ui/windows/StatisticWindow.h"

namespace zelmora {

void SideWindows::create() {
    if (created()) return;
    records_ = new RecordsWindow(main_);
    statistic_ = new StatisticWindow(main_);
    future_ = new FutureWindow(main_);
}

QWidget* SideWindows::records() {
    create();
    return records_;
}
QWidget* SideWindows::statistic() {
    create();
    return statistic_;
}
QWidget* SideWindows::future() {
    create();
    return future_;
}
QListWidget* SideWindows::lstTable() {
    create();
    return records_->lstTable();
}
QListWidget* SideWindows::lstStatistic() {
    create();
    return statistic_->lstStatistic();
}

void SideWindows::drawFuture(const std::array<FigureSlot, 6>& queue) {
    create();
    future_->Draw_Future(queue);
}

void SideWindows::setShown(QWidget* window, bool shown) {
    if (shown && !window->isVisible() && !windowManagerMovesWindows()) {
        // A window manager that does not carry out moves takes a place only at a map.
        showAt(window, window->frameGeometry().topLeft());
    } else if (shown) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    } else {
        window->hide();
    }
}

// A window manager frames a window at its first show where it was moved, but places a window
// it framed before by its client area; a hidden window is therefore shown as for the first time.
// One that does not carry out moves takes a place only at a map: a shown window is hidden first.
void SideWindows::showAt(QWidget* window, QPoint frame) {
    window->setWindowState(Qt::WindowNoState);
    if (!windowManagerMovesWindows()) window->hide();
    mapAnewAtNextShow(window);
    moveFrameTo(window, frame);
    window->show();
}

void SideWindows::unloadByProgram() {
    if (records_) records_->unloadByProgram();
    if (statistic_) statistic_->unloadByProgram();
    if (future_) future_->unloadByProgram();
}

}  // namespace zelmora
