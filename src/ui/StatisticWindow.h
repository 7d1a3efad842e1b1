#pragma once

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace zelmora {

// The statistics "Statistic", a line per landed figure and event: a tool window beside the main
// window with one list filling it. Only the program closes it; anyone else only hides it.
class StatisticWindow : public QWidget {
    Q_OBJECT

  public:
    explicit StatisticWindow(QWidget* mainWindow);

    QListWidget* lstStatistic() const { return m_lstStatistic; }

    // The main window's own close: the window really closes.
    void unloadByProgram();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void activateMainWindow();

    QPointer<QWidget> m_mainWindow;
    QListWidget* m_lstStatistic;
    bool m_unloading = false;
};

}  // namespace zelmora
