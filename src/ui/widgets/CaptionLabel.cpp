#include "ui/widgets/CaptionLabel.h"

#include <QPainter>
#include <QStyle>
#include <utility>

#include "ui/widgets/AccessibleCaption.h"
#include "ui/widgets/DirectRepaint.h"

namespace zelmora {

namespace {

// Captions kept as painted, per label: enough for every value of the time bonus, and at most so
// many bytes of pictures at a scale of 1 (the same count of captions at every scale).
constexpr qsizetype kMaxPainted = 256;
constexpr qsizetype kMaxPaintedBytes = qsizetype{512} * 1024;
// Pictures kept per label besides the coming captions: the last captions shown, so that one
// that comes back soon (a blink) is found, while scores and places, shown once a landing or
// less, do not pile up.
constexpr qsizetype kMaxRecent = 4;

}  // namespace

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), painted_(kMaxPainted, kMaxPaintedBytes) {
    painted_.setMaxRecent(kMaxRecent);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    AccessibleCaption::listen();
}

// What QLabel draws for a plain text without a frame, margin, indent or buddy: the text in the
// contents rectangle, aligned and wrapped, through the style, in the foreground colour.
void CaptionLabel::drawCaption(QPainter& painter, const QString& caption) const {
    const Qt::LayoutDirection direction =
        caption.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = static_cast<int>(
        QStyle::visualAlignment(direction, alignment()) | Qt::TextWordWrap |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft));
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), caption,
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
    if (!drawStored(painter)) drawCaption(painter, text());
}

bool CaptionLabel::opaque() const {
    const QBrush back = palette().brush(backgroundRole());
    return autoFillBackground() && back.style() == Qt::SolidPattern && back.isOpaque();
}

bool CaptionLabel::drawStored(QPainter& painter) {
    if (!opaque()) return false;
    if (text().isEmpty()) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        return true;
    }
    useLook();
    painter.drawImage(QPoint(0, 0), stored(text(), Use::Repainted));
    return true;
}

void CaptionLabel::setComingCaptions(QStringList captions) {
    coming_ = std::move(captions);
    comingStored_ = false;
}

// Once a coming caption is shown, all of them are laid out in one go.
void CaptionLabel::storeComing() {
    if (comingStored_ || coming_.isEmpty() || !coming_.contains(text())) return;
    comingStored_ = true;
    for (const QString& caption : coming_) stored(caption, Use::Coming);
}

// Everything a picture depends on besides its caption; another look empties the store.
void CaptionLabel::useLook() {
    const Look look{size(),
                    devicePixelRatioF(),
                    logicalDpiX(),
                    logicalDpiY(),
                    font(),
                    palette().color(backgroundRole()).rgb(),
                    palette().color(foregroundRole()).rgb(),
                    isEnabled(),
                    alignment()};
    if (look == paintedLook_) return;
    painted_.clear();
    painted_.setMaxBytes(qRound(kMaxPaintedBytes * look.dpr * look.dpr));
    paintedLook_ = look;
    comingStored_ = false;
}

const QImage& CaptionLabel::stored(const QString& caption, Use use) {
    if (const QImage* kept = painted_.find(caption, use != Use::Repainted)) {
        if (use == Use::Coming) painted_.hold(caption);
        return *kept;
    }
    const Look& look = paintedLook_;
    const QSize pixels = (QSizeF(size()) * look.dpr).toSize();
    if (canvas_.size() != pixels) canvas_ = QImage(pixels, QImage::Format_RGB32);
    canvas_.setDevicePixelRatio(look.dpr);
    // The label's resolution, so that its font takes the same pixels as on the screen.
    canvas_.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
    canvas_.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
    canvas_.fill(QColor::fromRgb(look.back));
    QPainter onCanvas(&canvas_);
    onCanvas.setFont(font());
    drawCaption(onCanvas, caption);
    onCanvas.end();
    // A copy without the canvas's paint engine, which an image keeps once painted on.
    return painted_.keep(caption, canvas_.copy(), use == Use::Coming);
}

// QLabel::setText asks for a repaint of the label; with the caption drawn here the label's
// updates are held off around it (as setUpdatesEnabled(false) would, without the repaint that
// setUpdatesEnabled(true) asks for). A new text is announced as AccessibleCaption says.
void CaptionLabel::setCaption(const QString& caption) {
    if (caption == text()) return;
    if (!DirectRepaint::enabled() || !opaque() || !isVisible() ||
        testAttribute(Qt::WA_UpdatesDisabled)) {
        AccessibleCaption::setText(*this, caption);
        return;
    }
    setAttribute(Qt::WA_UpdatesDisabled, true);
    AccessibleCaption::setText(*this, caption);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    bool drawn = false;
    if (caption.isEmpty()) {
        drawn =
            DirectRepaint::paint(*this, rect(), [this](QPainter& painter) { drawStored(painter); });
    } else {
        useLook();
        storeComing();
        const QImage& picture = stored(caption, Use::Shown);
        drawn = DirectRepaint::copy(*this, rect(), picture,
                                    QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    }
    if (!drawn) update();
}

}  // namespace zelmora
