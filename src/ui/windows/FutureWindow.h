#pragma once

#include <QPixmap>
#include <array>

#include "engine/Figures.h"
#include "ui/windows/ToolWindow.h"

class QLabel;

namespace zelmora {

// "Future": the three figures after the next, drawn on the persistent canvas picFuture.
class FutureWindow : public ToolWindow {
    Q_OBJECT

  public:
    explicit FutureWindow(QWidget* mainWindow);

    // Paints queue slots 3 to 5 one above the other; works while the window is hidden.
    void Draw_Future(const std::array<FigureSlot, 6>& queue);

    QLabel* picFuture() const { return picFuture_; }
    // The canvas in its own pixels: one pixel per 15 twips, origin at its top left corner.
    const QPixmap& picture() const { return picture_; }

  protected:
    bool event(QEvent* event) override;

  private:
    QLabel* picFuture_;
    QPixmap picture_;
};

}  // namespace zelmora
