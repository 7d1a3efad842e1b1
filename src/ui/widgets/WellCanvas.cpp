#include "ui/widgets/WellCanvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "ui/widgets/DirectRepaint.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

WellCanvas::WellCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

QRect WellCanvas::innerRect() const {
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void WellCanvas::ensureImage() {
    const qreal dpr = devicePixelRatioF();
    const QSize size = (innerRect().size() * dpr).expandedTo(QSize(1, 1));
    if (image_.size() == size && qFuzzyCompare(imageDpr_, dpr)) return;
    ++changes_;
    endDrawing();
    imageDpr_ = dpr;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(toQColor(back_));
    if (!image_.isNull()) {
        // A new screen or size keeps what was drawn, stretched to the new pixels.
        QPainter p(&fresh);
        p.drawImage(QRect(QPoint(0, 0), size), image_);
    }
    image_ = fresh;
}

void WellCanvas::setScale(double width, double height) {
    ++changes_;
    scaleWidth_ = width;
    scaleHeight_ = height;
}

void WellCanvas::setBackColor(Color color) {
    back_ = color;
    clear();
}

int WellCanvas::deviceX(double x) const {
    return static_cast<int>(std::floor(x * image_.width() / scaleWidth_));
}
int WellCanvas::deviceY(double y) const {
    return static_cast<int>(std::floor(y * image_.height() / scaleHeight_));
}

// The device pixels covered by a box with these logical corners, border included: those whose
// centres lie inside it. A line lies on the pixel its point falls in, so a box kept clear of a
// line by more than a pixel's width never touches it, whatever the phase of the scale.
QRect WellCanvas::deviceRect(double x1, double y1, double x2, double y2) const {
    const double sx = image_.width() / scaleWidth_, sy = image_.height() / scaleHeight_;
    const auto first = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    const auto last = [](double v) { return static_cast<int>(std::floor(v - 0.5)); };
    const int left = first(std::min(x1, x2) * sx), top = first(std::min(y1, y2) * sy);
    const int right = std::max(left, last(std::max(x1, x2) * sx));
    const int bottom = std::max(top, last(std::max(y1, y2) * sy));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void WellCanvas::repaintDevice(const QRect& rect) {
    // After a clear the whole canvas is compared or repainted already: the well's cells and the
    // grid lines drawn next need no repaints of their own.
    if (!before_.isNull()) return;
    const qreal dpr = imageDpr_;
    const QRect logical(static_cast<int>(rect.left() / dpr) + kBorder - 1,
                        static_cast<int>(rect.top() / dpr) + kBorder - 1,
                        static_cast<int>(rect.width() / dpr) + 3,
                        static_cast<int>(rect.height() / dpr) + 3);
    if (batches_ > 0)
        batchDue_ |= logical;
    else
        present(logical);
}

// The picture covers the inner area, which a drawing call changes alone: the frame around it
// stays as it is.
void WellCanvas::present(const QRect& logical) {
    endDrawing();
    const QRect inner = innerRect();
    if (!DirectRepaint::copy(*this, logical & inner, image_, QRectF(inner))) update(logical);
}

// A figure's window of cells is small and its cells nearly touch: one rectangle around them
// costs the repaint less than a region of a rectangle per cell.
void WellCanvas::endBatch() {
    if (--batches_ > 0) return;
    if (!batchDue_.isEmpty()) present(batchDue_);
    batchDue_ = QRect();
}

// One painter stays open on the picture from the first line until the picture is read, shown or
// filled: the grid's lines are drawn on it in turn (boxes are filled without it).
QPainter& WellCanvas::drawing() {
    if (!painter_.isActive()) painter_.begin(&image_);
    return painter_;
}

void WellCanvas::endDrawing() const {
    if (painter_.isActive()) painter_.end();
}

// The picture before the clear is kept until the drawing of the moment is done (the well's
// cells, its grid and the figure come in one go, a landing's): the comparison is posted at
// normal priority, so it runs before the window's repaint, which Qt posts at low priority.
void WellCanvas::clear() {
    ensureImage();
    ++changes_;
    endDrawing();
    batchDue_ = QRect();
    if (!before_.isNull()) {
        image_.fill(toQColor(back_));
        return;
    }
    // The picture compared at the clear before takes the new one: a landing allocates nothing.
    QImage next = std::exchange(spare_, QImage());
    if (next.size() != image_.size() || next.format() != image_.format())
        next = QImage(image_.size(), image_.format());
    before_ = std::exchange(image_, std::move(next));
    image_.setDevicePixelRatio(before_.devicePixelRatio());
    image_.fill(toQColor(back_));
    QMetaObject::invokeMethod(this, &WellCanvas::repaintChanges, Qt::QueuedConnection);
}

// Repaints the rows where the picture differs from the one before the clear, a rectangle per
// band of such rows; bands a few rows apart (a grid line between two rows of cells) are one.
void WellCanvas::repaintChanges() {
    if (before_.isNull()) return;
    endDrawing();
    QImage before = std::exchange(before_, QImage());
    if (before.size() != image_.size() || before.format() != image_.format()) {
        update();
        return;
    }
    constexpr int kJoinedGap = 8;  // unchanged rows within a band
    const int width = image_.width();
    const auto bytes = static_cast<size_t>(width) * sizeof(QRgb);
    QRect band;
    int lastChanged = -1;
    for (int y = 0; y < image_.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        if (std::memcmp(was, now, bytes) == 0) continue;
        int left = 0, right = width - 1;
        while (was[left] == now[left]) ++left;
        while (was[right] == now[right]) --right;
        const QRect row(left, y, right - left + 1, 1);
        if (!band.isEmpty() && y - lastChanged > kJoinedGap) {
            repaintDevice(band);
            band = QRect();
        }
        band |= row;
        lastChanged = y;
    }
    // What it draws reaches the screen with the turn's other direct repaints, when the event loop
    // is about to wait.
    if (!band.isEmpty()) repaintDevice(band);
    spare_ = std::move(before);
}

namespace {

// Whether every pixel from the pointer on, count of them, has the colour (alpha aside). No early
// way out: the whole run is read in one pass the compiler can widen.
bool allAre(const QRgb* pixels, int count, QRgb colour) {
    QRgb differs = 0;
    for (int i = 0; i < count; ++i) differs |= pixels[i] ^ colour;
    return (differs & 0x00FFFFFFu) == 0;
}

}  // namespace

// Whether the rectangle shows a box of the border colour, the width given, around the inside
// colour (a solid box: the same colour both). Row by row: a border row is all border, any other
// row border, inside, border.
bool WellCanvas::shows(const QRect& rect, QRgb border, int width, QRgb inside) const {
    const QRect r = rect.intersected(image_.rect());
    if (r.isEmpty()) return true;
    // The columns of the inside within the part that shows; an empty run where there is none.
    const int insideLeft = std::clamp(rect.left() + width, r.left(), r.right() + 1);
    const int insideRight = std::clamp(rect.right() - width, insideLeft - 1, r.right());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        if (y < rect.top() + width || y > rect.bottom() - width) {
            if (!allAre(row + r.left(), r.width(), border)) return false;
            continue;
        }
        if (!allAre(row + r.left(), insideLeft - r.left(), border) ||
            !allAre(row + insideLeft, insideRight - insideLeft + 1, inside) ||
            !allAre(row + insideRight + 1, r.right() - insideRight, border))
            return false;
    }
    return true;
}

void WellCanvas::line(double x1, double y1, double x2, double y2, Color color) {
    ensureImage();
    ++changes_;
    const int width = std::max(1, qRound(devicePixelRatioF()));
    QPainter& p = drawing();
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(color));
    const QPoint a(deviceX(x1), deviceY(y1)), b(deviceX(x2), deviceY(y2));
    QRect touched;
    if (a.x() == b.x() || a.y() == b.y()) {
        // Grid lines are straight: fill the exact pixels so the lines stay crisp.
        touched =
            QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()) + width - 1, std::max(a.y(), b.y()) + width - 1));
        p.drawRect(touched.intersected(image_.rect()));
    } else {
        p.setPen(QPen(toQColor(color), width));
        p.drawLine(a, b);
        touched = QRect(a, b).normalized().adjusted(-width, -width, width, width);
    }
    repaintDevice(touched.intersected(image_.rect()));
}

void WellCanvas::box(double x1, double y1, double x2, double y2, Color color) {
    ensureImage();
    ++changes_;
    const QRect r = deviceRect(x1, y1, x2, y2);
    const int width = std::max(1, qRound(devicePixelRatioF()));
    const QRgb border = toQColor(color).rgb(), inside = toQColor(fill_).rgb();
    if (shows(r, border, width, inside)) return;
    fill(r, border);
    // A box too small for an inside is all border (an inverted rectangle would be filled as if
    // turned the right way round).
    const QRect insideRect = r.adjusted(width, width, -width, -width);
    if (insideRect.isValid()) fill(insideRect, inside);
    repaintDevice(r.intersected(image_.rect()));
}

void WellCanvas::solidBox(double x1, double y1, double x2, double y2, Color color) {
    ensureImage();
    ++changes_;
    const QRect r = deviceRect(x1, y1, x2, y2);
    const QRgb rgb = toQColor(color).rgb();
    if (shows(r, rgb, 0, rgb)) return;
    fill(r, rgb);
    repaintDevice(r.intersected(image_.rect()));
}

// A box's pixels are written as the painter fills a rectangle in an opaque colour on 32-bit
// pixels, without a painter opened for it.
void WellCanvas::fill(const QRect& rect, QRgb colour) {
    const QRect r = rect.intersected(image_.rect());
    if (r.isEmpty()) return;
    endDrawing();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(y)) + r.left(), r.width(),
                    colour | 0xFF000000u);
}

QImage WellCanvas::picture() const {
    endDrawing();
    return image_.scaled(innerRect().size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void WellCanvas::paintEvent(QPaintEvent* event) {
    ensureImage();
    endDrawing();
    QPainter p(this);
    const QRect inner = innerRect();
    // Inside the frame the picture covers every pixel: the frame is drawn only when the region
    // reaches it.
    if (!inner.contains(event->region().boundingRect())) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.frameShape = QFrame::StyledPanel;
        frame.lineWidth = kBorder;
        frame.state |= QStyle::State_Sunken;
        p.fillRect(rect(), palette().color(QPalette::Window));
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
    }
    // The picture is copied one rectangle of the region at a time: within a clip of one
    // rectangle the copy is a plain copy of rows, where a clip of several would blend it span
    // by span.
    for (const QRect& part : event->region()) {
        const QRect shown = part & inner;
        if (shown.isEmpty()) continue;
        p.setClipRect(shown);
        p.drawImage(QRectF(inner), image_);
    }
}

void WellCanvas::resizeEvent(QResizeEvent*) {
    ensureImage();
}

void WellCanvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) ensureImage();
    QWidget::changeEvent(event);
}

}  // namespace zelmora
