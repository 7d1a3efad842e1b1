#include "ui/widgets/CaptionFrame.h"

#include <QPaintEvent>
#include <QPainter>

namespace zelmora {

// The frame repaints behind its buttons whenever one of them changes colour; what lies outside
// the region being painted is left out, which the painter would clip away anyway.
void CaptionFrame::paintEvent(QPaintEvent* event) {
    const QRegion& dirty = event->region();
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    const QRect border = rect().adjusted(0, lineY, -2, -2);
    // Etched: a grey line with a white one just below and right of it; between them and the
    // caption the frame shows only its filled background.
    const QRect clearInside = border.adjusted(2, 2, -1, -1);
    if (!clearInside.contains(dirty.boundingRect())) {
        p.setPen(QColor(128, 128, 128));
        p.drawRect(border);
        p.setPen(QColor(255, 255, 255));
        p.drawRect(border.translated(1, 1));
    }
    if (title().isEmpty()) return;
    if (title() != measuredTitle_ || font() != measuredFont_) {
        measuredTitle_ = title();
        measuredFont_ = font();
        titleWidth_ = metrics.horizontalAdvance(title());
    }
    const QRect caption(8, 0, titleWidth_ + 2, metrics.height());
    if (!dirty.intersects(caption)) return;
    p.fillRect(caption, palette().color(backgroundRole()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace zelmora
