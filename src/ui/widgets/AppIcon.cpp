#include "ui/widgets/AppIcon.h"

#include <QPainter>
#include <QPixmap>

#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

// The picture on an 8 x 8 grid of cells inside a one-cell border.
constexpr int kGrid = 8;

}  // namespace

QPixmap appIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const double cell = size / (kGrid + 2.0);
    const auto cellRect = [cell](int col, int row) {
        const double gap = cell > 4 ? 1.0 : 0.0;
        return QRectF((col + 1) * cell, (row + 1) * cell, cell - gap, cell - gap);
    };

    // The well: walls and floor in grey around a black inside.
    painter.fillRect(QRectF(0, 0, size, size), toQColor(0x00808080));
    painter.fillRect(QRectF(cell, 0, kGrid * cell, (kGrid + 1) * cell), toQColor(kBlack));

    // Fixed cells at the bottom, one row with a gap left for the falling figure.
    constexpr int kFixed[][2] = {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {6, 7}, {7, 7},
                                 {0, 6}, {1, 6}, {2, 6}, {6, 6}, {7, 6}, {7, 5}};
    for (const auto& c : kFixed) painter.fillRect(cellRect(c[0], c[1]), toQColor(kYellow));

    // A T figure on its way down into the gap.
    constexpr int kFigure[][2] = {{3, 2}, {4, 2}, {5, 2}, {4, 3}};
    for (const auto& c : kFigure) painter.fillRect(cellRect(c[0], c[1]), toQColor(kCyan));
    return pixmap;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(appIconPixmap(size));
    return icon;
}

}  // namespace zelmora
