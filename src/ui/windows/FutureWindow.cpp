/*
 * Shows queue slots 3 to 5 as three grids of four by four outlined cells. Draw_Future repaints a
 * pixmap of fixed size from the slots' pattern strings and hands it to the label, which needs no
 * visible window. When the window is activated, it calls on the main window to take over.
 */
#include "ui/windows/FutureWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

constexpr Color kCanvasBack = 0x00404040;
constexpr Color kFigureCell = kYellow;
constexpr Color kEmptyCell = 0x00787878;

constexpr double kCanvasTop = -120;  // twips; the top strip hides above the client area
constexpr double kCellPitch = 250;   // twips
constexpr double kSlotPitch = 1200;  // twips between two queue slots
constexpr double kCellInset = 28;    // a cell's square runs from origin + 28
constexpr double kCellOuter = 222;   // to origin + 222

}  // namespace

FutureWindow::FutureWindow(QWidget* mainWindow)
    : ToolWindow(mainWindow, QStringLiteral("frmFuture"), QStringLiteral("Future"), 1515, 3720) {
    picFuture_ = new QLabel(this);
    picFuture_->setObjectName(QStringLiteral("picFuture"));
    // The label is as tall as the window but starts 8 pixels above it, so its top 8 rows are cut
    // off.
    picFuture_->setGeometry(0, twipsToPixels(kCanvasTop), width(), height());
    picFuture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks fall through to the window, which hands the focus back.
    picFuture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_ = QPixmap(picFuture_->size());
    picture_.fill(toQColor(kCanvasBack));
    picFuture_->setPixmap(picture_);
}

void FutureWindow::Draw_Future(const std::array<FigureSlot, 6>& queue) {
    picture_.fill(toQColor(kCanvasBack));
    QPainter painter(&picture_);
    painter.setBrush(Qt::NoBrush);
    for (int s = 3; s <= 5; ++s) {
        const std::string& pattern = queue[static_cast<size_t>(s)].strFIG;
        const double slotTop = (s - 3) * kSlotPitch;
        for (int j = 1; j <= 4; ++j) {
            for (int k = 1; k <= 4; ++k) {
                // The pattern runs column by column: j = 2, k = 3 reads index 6 and, in slot 3,
                // starts at pixel (35, 52). A pattern shorter than 16 characters leaves the
                // remaining cells in the empty colour.
                const size_t at = static_cast<size_t>((j - 1) * 4 + k - 1);
                const bool cell = at < pattern.size() && pattern[at] == '1';
                painter.setPen(QPen(toQColor(cell ? kFigureCell : kEmptyCell), 0));
                const double x = j * kCellPitch;
                const double y = k * kCellPitch + slotTop;
                const int left = twipsToPixels(x + kCellInset);
                const int top = twipsToPixels(y + kCellInset);
                // Both corners are part of the outline.
                painter.drawRect(left, top, twipsToPixels(x + kCellOuter) - left,
                                 twipsToPixels(y + kCellOuter) - top);
            }
        }
    }
    // The painter has to let go of the pixmap before the label takes it. The label holds its own
    // copy, so without setPixmap it would go on showing the previous queue.
    painter.end();
    picFuture_->setPixmap(picture_);
}

bool FutureWindow::event(QEvent* event) {
    // The base class handles the activation first, and its result is returned unchanged.
    const bool handled = ToolWindow::event(event);
    if (event->type() == QEvent::WindowActivate) activateMainWindow();
    return handled;
}

}  // namespace zelmora
