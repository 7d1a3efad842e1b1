/*
 * Paints the outline in draw(), which the paint event calls; a new colour only schedules that
 * event.
 */
#include "ui/widgets/ShapeCircle.h"

#include <QPainter>

#include "ui/widgets/Twips.h"

namespace zelmora {

ShapeCircle::ShapeCircle(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ShapeCircle::setBorderColor(Color color) {
    border_ = color;
    update();
}

void ShapeCircle::draw(QPainter& p) const {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(toQColor(border_), 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle, so a width of 20 passes 19 and
    // covers columns 0 to 19.
    p.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

void ShapeCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    draw(p);
}

}  // namespace zelmora
