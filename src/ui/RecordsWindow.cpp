/*
 * Builds a black, fixed-size tool window filled by one list, and passes activation back to a
 * visible main window when the list gains focus or the window itself receives a mouse release. A
 * close is refused and turned into a hide until unloadByProgram sets the flag that closeEvent
 * reads. The list must exist before its event filter goes in, because eventFilter recognises it by
 * pointer.
 */
#include "ui/RecordsWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPalette>

#include "ui/Twips.h"

namespace zelmora {

RecordsWindow::RecordsWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("frmZelmoraFathers"));
    setWindowTitle(QStringLiteral("The Best Of The Zelmora"));
    setFixedSize(twipsToPixels(2970), twipsToPixels(5355));
    QPalette back = palette();
    back.setColor(QPalette::Window, toQColor(kBlack));
    setPalette(back);
    setAutoFillBackground(true);

    m_lstTable = new QListWidget(this);
    m_lstTable->setObjectName(QStringLiteral("lstTable"));
    // With the size fixed above, this one geometry keeps the list filling the window without a
    // layout.
    m_lstTable->setGeometry(rect());
    m_lstTable->setFont(designFont(FontFace::CourierNew, 8.25, {.bold = true}));
    QPalette colours = m_lstTable->palette();
    colours.setColor(QPalette::Base, toQColor(kBlack));
    colours.setColor(QPalette::Text, toQColor(0x00FFFFFF));
    m_lstTable->setPalette(colours);
    m_lstTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstTable->installEventFilter(this);
}

void RecordsWindow::unloadByProgram() {
    // Must be set before close(), which runs closeEvent at once and would otherwise only hide the
    // window.
    m_unloading = true;
    close();
}

void RecordsWindow::closeEvent(QCloseEvent* event) {
    if (m_unloading) {
        event->accept();
        return;
    }
    // Refusing the close keeps the window and its list contents for the next show.
    event->ignore();
    hide();
}

void RecordsWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    activateMainWindow();
}

bool RecordsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lstTable && event->type() == QEvent::FocusIn) activateMainWindow();
    return QWidget::eventFilter(watched, event);
}

// The arrow keys must keep steering the game, so the focus goes straight back; a main window
// that cannot take it now is left alone.
void RecordsWindow::activateMainWindow() {
    if (m_mainWindow && m_mainWindow->isVisible()) m_mainWindow->activateWindow();
}

}  // namespace zelmora
