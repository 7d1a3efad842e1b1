#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "engine/Colors.h"
#include "ui/widgets/PictureCache.h"

namespace zelmora {

// A command button of the control pad. The game colours a pad button at every press of an arrow
// key and back at its release, so the same few faces show again and again. The first time a
// face shows it is painted as a repaint would paint it and kept; from then on a change of colour
// puts the kept face straight into the window's backing store (see DirectRepaint), without a
// repaint of the button and of the frame beneath it.
class PadButton : public QPushButton {
    Q_OBJECT
  public:
    PadButton(const QString& caption, QWidget* parent);

    // Sets the button's back colour and shows it.
    void setFaceColor(Color color);

  private:
    // Everything a repaint paints the button from.
    struct Face {
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        QPalette palette;
        QPalette::ColorGroup group = QPalette::Active;
        QString text;
        QFont font;
        qreal dpr = 0;
        int dpiX = 0;
        int dpiY = 0;
        const QStyle* style = nullptr;
        bool operator==(const Face& other) const;
        friend size_t qHash(const Face& f, size_t seed = 0) {
            return qHashMulti(seed, f.text, f.size.width(), f.size.height(), f.state.toInt());
        }
    };

    Face lookNow() const;
    const QImage& faceOf(const Face& look);
    QImage painted(const Face& look, const QColor& beneath);

    // The button as painted, null where it leaves what lies beneath showing.
    PictureCache<Face> faces_;
};

}  // namespace zelmora
