#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QProxyStyle>
#include <QSet>
#include <QStyleOption>

#include "ui/widgets/PictureCache.h"

namespace zelmora {

// Fusion with "graphical" push buttons: the face is a flat fill in exactly the palette's Button
// colour, framed by a thin 3D bevel that is raised normally and sunken while the button is
// pressed or, being checkable, checked. Fusion's own buttons lighten and shade the colour, so the
// back colours the game sets would not show as designed.
//
// A push button is painted from a prepared face: the first paint of a look (its colours, state,
// caption, font and size) draws it into a picture, and every paint of that look copies it, so a
// press of a pad button neither draws the bevel nor lays the caption out again.
class GameStyle : public QProxyStyle {
  public:
    GameStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // How many faces the style keeps now.
    qsizetype keptFaces() const { return faces_.size(); }

  private:
    // Everything a button's face is drawn from.
    struct Face {
        const QWidget* widget = nullptr;
        QSize size;
        qreal dpr = 0;
        int dpiX = 0;
        int dpiY = 0;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QStyleOptionButton::ButtonFeatures features;
        QPalette palette;
        QPalette::ColorGroup group = QPalette::Active;
        QString text;
        QFont font;
        QPen pen;
        QBrush brush;
        QBrush background;
        Qt::BGMode backgroundMode = Qt::TransparentMode;
        QPainter::RenderHints hints;
        Qt::LayoutDirection painterDirection = Qt::LeftToRight;
        bool operator==(const Face& other) const;
        friend size_t qHash(const Face& f, size_t seed = 0) {
            return qHashMulti(seed, f.widget, f.text, f.size.width(), f.size.height(),
                              f.state.toInt());
        }
    };

    bool drawPreparedFace(const QStyleOptionButton& button, QPainter* painter,
                          const QWidget* widget) const;
    QImage drawFace(const Face& look, const QStyleOptionButton& button, const QWidget* widget,
                    const QColor& beneath) const;
    // Drops the widget's faces once it is destroyed; watched from its first face on.
    void forgetFacesAtEnd(const QWidget* widget) const;

    // The faces as drawn, null where a face leaves what lies beneath showing.
    mutable PictureCache<Face> faces_;
    mutable QSet<const QObject*> watched_;  // the widgets whose end drops their faces
};

}  // namespace zelmora
