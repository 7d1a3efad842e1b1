#pragma once

#include <QProxyStyle>

namespace zelmora {

// Fusion with "graphical" push buttons: the face is a flat fill in exactly the palette's Button
// colour, framed by a thin 3D bevel that is raised normally and sunken while the button is
// pressed or, being checkable, checked. Fusion's own buttons lighten and shade the colour, so the
// back colours the game sets would not show as designed.
class GameStyle : public QProxyStyle {
  public:
    GameStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace zelmora
