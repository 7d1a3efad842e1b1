#include "ui/windows/ToolWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPalette>
#include <QTimer>

#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/ToolbarFrame.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

ToolWindow::ToolWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
                       double height)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_mainWindow(mainWindow) {
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
    frameAsToolbar(this);
    placeAtMaps(this);
}

void ToolWindow::unloadByProgram() {
    m_unloading = true;
    close();
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    if (m_unloading) {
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
    if (m_mainWindow && m_mainWindow->isVisible()) m_mainWindow->activateWindow();
    // A window manager may still be giving this window the focus of the click and pass over
    // the request; it is made once more when that is done.
    QTimer::singleShot(50, this, [this] {
        if (isActiveWindow() && m_mainWindow && m_mainWindow->isVisible())
            m_mainWindow->activateWindow();
    });
}

ListWindow::ListWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
                       double height, const QString& listName, const QFont& font, QColor text)
    : ToolWindow(mainWindow, name, title, width, height), m_list(new QListWidget(this)) {
    m_list->setObjectName(listName);
    m_list->setGeometry(rect());
    m_list->setFont(font);
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Base, toQColor(kBlack));
    colours.setColor(QPalette::Text, text);
    m_list->setPalette(colours);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusIn) activateMainWindow();
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace zelmora
