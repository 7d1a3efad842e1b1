#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QListWidget;

namespace zelmora {

// A tool window beside the main window. Only the program closes it; a close from anywhere else
// only hides it. It never keeps the keyboard: the arrow keys must go on steering the game.
class ToolWindow : public QWidget {
    Q_OBJECT

  public:
    // Sizes are the client area's, in twips.
    ToolWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
               double height);

    // The main window's own close: the window really closes.
    void unloadByProgram();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Hands the focus straight back; a main window that cannot take it now is left alone.
    void activateMainWindow();

  private:
    QPointer<QWidget> mainWindow_;
    bool unloading_ = false;
};

// A side window with one list filling it; the list taking the focus hands it back too.
class ListWindow : public ToolWindow {
    Q_OBJECT

  public:
    ListWindow(QWidget* mainWindow, const QString& name, const QString& title, double width,
               double height, const QString& listName, const QFont& font, QColor text);

    QListWidget* list() const { return list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QListWidget* list_;
};

}  // namespace zelmora
