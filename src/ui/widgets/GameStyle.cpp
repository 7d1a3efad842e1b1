#include "ui/widgets/GameStyle.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace zelmora {

GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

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

}  // namespace zelmora
