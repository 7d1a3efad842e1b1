#include "ui/widgets/CaptionLabel.h"

#include <QPainter>
#include <QStyle>

namespace zelmora {

namespace {

// Captions kept as painted, per label: enough for every value of the time bonus, and at most so
// many bytes of pictures at a scale of 1 (the same count of captions at every scale).
constexpr qsizetype kMaxPainted = 256;
constexpr qsizetype kMaxPaintedBytes = qsizetype{512} * 1024;

}  // namespace

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

// What QLabel draws for a plain text without a frame, margin, indent or buddy: the text in the
// contents rectangle, aligned and wrapped, through the style, in the foreground colour.
void CaptionLabel::drawCaption(QPainter& painter) const {
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = static_cast<int>(
        QStyle::visualAlignment(direction, alignment()) | Qt::TextWordWrap |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft));
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}

// Laying a text out is most of what painting a caption costs, and the captions that change at
// every tick come back again and again (the time bonus counts down from 200 for every figure).
// Over the label's own filled background a caption is the same picture each time, so the first
// paint of a text draws it into an image, and that and every later paint copy the image, as
// long as the label looks the same.
void CaptionLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    QPainter painter(this);
    const QBrush back = palette().brush(backgroundRole());
    if (!autoFillBackground() || back.style() != Qt::SolidPattern || !back.isOpaque()) {
        drawCaption(painter);
        return;
    }
    const Look look{size(),
                    devicePixelRatioF(),
                    logicalDpiX(),
                    logicalDpiY(),
                    font(),
                    back.color().rgb(),
                    palette().color(foregroundRole()).rgb(),
                    isEnabled(),
                    alignment()};
    if (!(look == paintedLook_)) {
        painted_.clear();
        paintedBytes_ = 0;
        paintedLook_ = look;
    }
    auto it = painted_.find(text());
    if (it != painted_.end()) {
        it->copied = true;
    } else {
        QImage image((QSizeF(size()) * look.dpr).toSize(), QImage::Format_RGB32);
        makeRoom(qRound(kMaxPaintedBytes * look.dpr * look.dpr) - image.sizeInBytes());
        image.setDevicePixelRatio(look.dpr);
        // The label's resolution, so that its font takes the same pixels as on the screen.
        image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
        image.fill(back.color());
        QPainter onImage(&image);
        onImage.setFont(font());
        drawCaption(onImage);
        onImage.end();
        paintedBytes_ += image.sizeInBytes();
        it = painted_.insert(text(), Painted{image, false});
    }
    painter.drawImage(QPoint(0, 0), it->image);
}

// Room for one more picture within maxBytes: the captions never painted again go first (a score
// is shown once), and only if that is not enough the rest.
void CaptionLabel::makeRoom(qsizetype maxBytes) {
    const auto full = [&] { return painted_.size() >= kMaxPainted || paintedBytes_ > maxBytes; };
    if (!full()) return;
    for (auto it = painted_.begin(); it != painted_.end();) {
        if (it->copied) {
            ++it;
            continue;
        }
        paintedBytes_ -= it->image.sizeInBytes();
        it = painted_.erase(it);
    }
    if (!full()) return;
    painted_.clear();
    paintedBytes_ = 0;
}

}  // namespace zelmora
