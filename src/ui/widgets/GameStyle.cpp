#include "ui/widgets/GameStyle.h"

#include <qdrawutil.h>

#include <QPaintDevice>
#include <QStyleFactory>
#include <QTransform>
#include <QWidget>
#include <cmath>

#include "ui/widgets/PadButton.h"

namespace zelmora {

namespace {

// Faces kept: every look of the control pad, the menu buttons and a dialog's buttons, and room
// to spare; beyond that the oldest goes.
constexpr qsizetype kMaxFaces = 64;

bool whole(qreal v) {
    return v == std::round(v);
}

}  // namespace

GameStyle::GameStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), faces_(kMaxFaces) {}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    if (element == CE_PushButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button != nullptr && drawPreparedFace(*button, painter, widget)) return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect face = option->rect;
    const bool sunken = (option->state & (State_Sunken | State_On)) != 0;
    // The fill in the button colour of the current colour group; the game sets one colour for
    // all groups, so a disabled button keeps its back colour.
    painter->fillRect(face, option->palette.brush(QPalette::Button));
    // The bevel takes the palette's 3D colours, which the back colour leaves alone.
    qDrawWinButton(painter, face, option->palette, sunken, nullptr);
    if ((option->state & State_HasFocus) != 0 && face.width() > 8 && face.height() > 8) {
        // A dotted line inside the bevel marks the focus without touching the fill.
        painter->save();
        QPen dots(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
        painter->setPen(dots);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(face.adjusted(3, 3, -4, -4));
        painter->restore();
    }
}

int GameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    // A pressed or ticked button's caption moves with its sunken face.
    if (metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical) return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

bool GameStyle::Face::operator==(const Face& o) const {
    return widget == o.widget && size == o.size && dpr == o.dpr && dpiX == o.dpiX &&
           dpiY == o.dpiY && state == o.state && direction == o.direction &&
           features == o.features && group == o.group && text == o.text &&
           backgroundMode == o.backgroundMode && hints == o.hints &&
           painterDirection == o.painterDirection && palette == o.palette && font == o.font &&
           pen == o.pen && brush == o.brush && background == o.background;
}

// A face is copied only where copying gives the very pixels of drawing: a caption without an
// icon, painted unscaled or scaled by the device's own ratio, at whole device pixels, opaquely.
bool GameStyle::drawPreparedFace(const QStyleOptionButton& button, QPainter* painter,
                                 const QWidget* widget) const {
    // A pad button keeps its faces itself, one for each of its colours.
    if (qobject_cast<const PadButton*>(widget) != nullptr) return false;
    const QPaintDevice* device = painter->device();
    if (device == nullptr || !button.icon.isNull() || button.rect.isEmpty() ||
        painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const qreal dpr = device->devicePixelRatioF();
    const QTransform toDevice = painter->deviceTransform();
    const QPointF corner = toDevice.map(QPointF(button.rect.topLeft()));
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != dpr || toDevice.m22() != dpr ||
        !whole(corner.x()) || !whole(corner.y()) || !whole(button.rect.width() * dpr) ||
        !whole(button.rect.height() * dpr))
        return false;

    Face look;
    look.widget = widget;
    look.size = button.rect.size();
    look.dpr = dpr;
    look.dpiX = device->logicalDpiX();
    look.dpiY = device->logicalDpiY();
    look.state = button.state;
    look.direction = button.direction;
    look.features = button.features;
    look.palette = button.palette;
    look.group = button.palette.currentColorGroup();
    look.text = button.text;
    look.font = painter->font();
    look.pen = painter->pen();
    look.brush = painter->brush();
    look.background = painter->background();
    look.backgroundMode = painter->backgroundMode();
    look.hints = painter->renderHints();
    look.painterDirection = painter->layoutDirection();

    const QImage* face = faces_.find(look);
    if (face == nullptr) {
        // Drawn over black and over white: a face that covers its whole place gives the same
        // picture on both, and only such a face can stand for the drawing.
        const QImage onBlack = drawFace(look, button, widget, Qt::black);
        // A copy without the paint engine that an image keeps once painted on.
        const bool covers = onBlack == drawFace(look, button, widget, Qt::white);
        forgetFacesAtEnd(widget);
        face = &faces_.keep(look, covers ? onBlack.copy() : QImage());
    }
    if (face->isNull()) return false;
    painter->drawImage(button.rect.topLeft(), *face);
    return true;
}

// A button's faces go with it: a dialog's buttons are new at every showing, and faces of the
// closed ones would fill the store.
void GameStyle::forgetFacesAtEnd(const QWidget* widget) const {
    if (widget == nullptr || watched_.contains(widget)) return;
    watched_.insert(widget);
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
        watched_.remove(gone);
        faces_.forgetIf([gone](const Face& f) { return f.widget == gone; });
    });
}

// The face as the style draws it, on a picture of the device's resolution over the colour given.
QImage GameStyle::drawFace(const Face& look, const QStyleOptionButton& button,
                           const QWidget* widget, const QColor& beneath) const {
    QImage image((QSizeF(look.size) * look.dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(look.dpr);
    image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
    image.fill(beneath);
    QPainter painter(&image);
    painter.setFont(look.font);
    painter.setPen(look.pen);
    painter.setBrush(look.brush);
    painter.setBackground(look.background);
    painter.setBackgroundMode(look.backgroundMode);
    painter.setRenderHints(look.hints);
    painter.setLayoutDirection(look.painterDirection);
    painter.translate(-button.rect.topLeft());
    QProxyStyle::drawControl(CE_PushButton, &button, &painter, widget);
    painter.end();
    return image;
}

}  // namespace zelmora
