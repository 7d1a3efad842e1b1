#include "ui/CaptionFrame.h"

#include <QPainter>

namespace zelmora {

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    const QRect border = rect().adjusted(0, lineY, -2, -2);
    // Etched: a grey line with a white one just below and right of it.
    p.setPen(QColor(128, 128, 128));
    p.drawRect(border);
    p.setPen(QColor(255, 255, 255));
    p.drawRect(border.translated(1, 1));
    if (title().isEmpty()) return;
    const int textWidth = metrics.horizontalAdvance(title());
    const QRect caption(8, 0, textWidth + 2, metrics.height());
    p.fillRect(caption, palette().color(backgroundRole()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace zelmora
