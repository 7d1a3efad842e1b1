#include "ui/StatisticWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPalette>

#include "ui/Twips.h"

namespace zelmora {

StatisticWindow::StatisticWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("frmStatistic"));
    setWindowTitle(QStringLiteral("Statistic"));
    setFixedSize(twipsToPixels(2280), twipsToPixels(3195));

    m_lstStatistic = new QListWidget(this);
    m_lstStatistic->setObjectName(QStringLiteral("lstStatistic"));
    m_lstStatistic->setGeometry(rect());
    m_lstStatistic->setFont(designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    QPalette colours = m_lstStatistic->palette();
    colours.setColor(QPalette::Base, toQColor(kBlack));
    colours.setColor(QPalette::Text, toQColor(0x00C0C0C0));
    m_lstStatistic->setPalette(colours);
    m_lstStatistic->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstStatistic->installEventFilter(this);
}

void StatisticWindow::unloadByProgram() {
    m_unloading = true;
    close();
}

void StatisticWindow::closeEvent(QCloseEvent* event) {
    if (m_unloading) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

void StatisticWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    activateMainWindow();
}

bool StatisticWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lstStatistic && event->type() == QEvent::FocusIn) activateMainWindow();
    return QWidget::eventFilter(watched, event);
}

// The arrow keys must keep steering the game, so the focus goes straight back; a main window
// that cannot take it now is left alone.
void StatisticWindow::activateMainWindow() {
    if (m_mainWindow && m_mainWindow->isVisible()) m_mainWindow->activateWindow();
}

}  // namespace zelmora
