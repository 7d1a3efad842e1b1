#include "ui/CaptionLabel.h"

#include <QPainter>
#include <QStyle>

namespace zelmora {

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

// What QLabel draws for a plain text without a frame, margin, indent or buddy: the text in the
// contents rectangle, aligned and wrapped, through the style, in the foreground colour.
void CaptionLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    QPainter painter(this);
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        QStyle::visualAlignment(direction, alignment()) | Qt::TextWordWrap |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}

}  // namespace zelmora
