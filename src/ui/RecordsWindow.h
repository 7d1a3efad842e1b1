#pragma once

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace zelmora {

// The records table "The Best Of The Zelmora": a tool window beside the main window with one
// list filling it. Only the program closes it; anyone else only hides it.
class RecordsWindow : public QWidget {
    Q_OBJECT

  public:
    explicit RecordsWindow(QWidget* mainWindow);

    QListWidget* lstTable() const { return m_lstTable; }

    // The main window's own close: the window really closes.
    void unloadByProgram();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void activateMainWindow();

    QPointer<QWidget> m_mainWindow;
    QListWidget* m_lstTable;
    bool m_unloading = false;
};

}  // namespace zelmora
