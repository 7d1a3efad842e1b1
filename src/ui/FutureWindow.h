#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>

#include "engine/Figures.h"

class QLabel;

namespace zelmora {

// "Future": the three figures after the next, drawn on the persistent canvas picFuture. Only the
// program closes the window; anyone else only hides it.
class FutureWindow : public QWidget {
    Q_OBJECT

  public:
    explicit FutureWindow(QWidget* mainWindow);

    // Paints queue slots 3 to 5 one above the other; works while the window is hidden.
    void Draw_Future(const std::array<FigureSlot, 6>& queue);

    QLabel* picFuture() const { return m_picFuture; }
    // The canvas in its own pixels: one pixel per 15 twips, origin at its top left corner.
    const QPixmap& picture() const { return m_picture; }

    // The main window's own close: the window really closes.
    void unloadByProgram();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void activateMainWindow();

    QPointer<QWidget> m_mainWindow;
    QLabel* m_picFuture;
    QPixmap m_picture;
    bool m_unloading = false;
};

}  // namespace zelmora
