#pragma once

#include <QWidget>

#include "engine/Colors.h"

class QPainter;

namespace zelmora {

// A circle outline over its window's surface; the border is combined with the pixels beneath by
// exclusive or, the inside is transparent and the shape takes no input.
class ShapeCircle : public QWidget {
    Q_OBJECT
  public:
    explicit ShapeCircle(QWidget* parent);

    void setBorderColor(Color color);
    Color borderColor() const { return border_; }
    // What its paint event draws, with a painter in its own coordinates.
    void draw(QPainter& painter) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Color border_ = 0x000000FF;
};

}  // namespace zelmora
