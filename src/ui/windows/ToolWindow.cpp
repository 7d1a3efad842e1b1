/*
 * Builds fixed-size tool windows, one kind filled by a list, and governs how they close and give
 * up focus. Each close passes through closeEvent, which reads the flag that unloadByProgram sets.
 * A mouse release on the window and focus entering the list both lead to activateMainWindow.
 */
#include "ui/windows/ToolWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPalette>
#include <QTimer>

#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/ToolWindowFrame.h"
#include "ui/widgets/SideList.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

ToolWindow::ToolWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
                       double height)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow) {
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
    frameAsToolWindow(this);
    placeAtMaps(this);
}

void ToolWindow::unloadByProgram() {
    // Set before close(), which delivers closeEvent before it returns; the flag is never reset, so
    // later closes are accepted too.
    unloading_ = true;
    close();
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

void ToolWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    activateMainWindow();
}

void ToolWindow::activateMainWindow() {
    if (mainWindow_ && mainWindow_->isVisible()) mainWindow_->activateWindow();
    // A window manager may still be giving this window the focus of the click and pass over
    // the request; it is made once more when that is done.
    QTimer::singleShot(50, this, [this] {
        // Checked again because 50 ms have passed: the user may have moved on, or the main window
        // may be hidden or destroyed, which nulls the QPointer.
        if (isActiveWindow() && mainWindow_ && mainWindow_->isVisible())
            mainWindow_->activateWindow();
    });
}

ListWindow::ListWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
                       double height, const QString& listName, const QFont& font, QColor text)
    : ToolWindow(mainWindow, name, title, width, height), list_(new SideList(this)) {
    list_->setObjectName(listName);
    // The base constructor has already fixed the size, so the list needs no layout to follow it.
    list_->setGeometry(rect());
    list_->setFont(font);
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Base, toQColor(kBlack));
    colours.setColor(QPalette::Text, text);
    list_->setPalette(colours);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn) activateMainWindow();
    // The focus event is passed on, so the list still handles it.
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace zelmora
