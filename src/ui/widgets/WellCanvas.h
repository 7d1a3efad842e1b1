#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>

#include "engine/Colors.h"

namespace zelmora {

// A picture canvas with a logical scale of its own and a persistent picture: whatever is drawn
// stays in a backing image (at the screen's device pixel ratio) until the canvas is cleared, and
// painting the widget only copies that image. Points outside the scale are clipped.
//
// Only pixels that change are repainted: a box drawn as it already shows asks for no repaint,
// and a clear followed by a new picture (the whole well drawn again at a landing) repaints, once
// the drawing of the moment is done, only the bands of rows where the new picture differs from
// the one before.
class WellCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBorder = 2;  // sunken frame around the inner area, in pixels

    explicit WellCanvas(QWidget* parent);

    void setScale(double width, double height);
    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }
    void setFillColor(Color color) {
        fill_ = color;
        ++changes_;
    }
    // Setting the back colour wipes the picture, as clear() does.
    void setBackColor(Color color);
    Color backColor() const { return back_; }

    void clear();
    void line(double x1, double y1, double x2, double y2, Color color);
    // Border in the colour, inside in the fill colour.
    void box(double x1, double y1, double x2, double y2, Color color);
    void solidBox(double x1, double y1, double x2, double y2, Color color);

    // While a batch is open the drawing calls only note what they touch; closing the last one
    // asks for one repaint of the rectangle around all of it. Outside a batch each call asks
    // for its own.
    class Batch {
      public:
        explicit Batch(WellCanvas& canvas) : canvas_(canvas) { ++canvas_.batches_; }
        ~Batch() { canvas_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        WellCanvas& canvas_;
    };

    // Counts the calls that draw or may change what a drawing call draws (a clear, a line, a
    // box, another scale, fill colour or size): a caller that drew last knows the picture as
    // long as the count stays where its drawing left it.
    uint64_t changes() const { return changes_; }

    // The picture as it shows, one pixel per logical pixel of the inner area.
    QImage picture() const;
    QRect innerRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ensureImage();
    QRect deviceRect(double x1, double y1, double x2, double y2) const;
    int deviceX(double x) const;
    int deviceY(double y) const;
    void repaintDevice(const QRect& rect);
    void repaintChanges();
    void present(const QRect& logical);
    bool shows(const QRect& rect, QRgb border, int width, QRgb inside) const;
    void fill(const QRect& rect, QRgb colour);
    void endBatch();
    QPainter& drawing();
    void endDrawing() const;

    QImage image_;              // device pixels
    QImage before_;             // the picture as it was at a clear, until it is compared
    QImage spare_;              // the one compared last, whose memory the next clear uses
    int batches_ = 0;           // open batches
    QRect batchDue_;            // what the open batches drew, in logical pixels
    mutable QPainter painter_;  // open on image_ between drawing calls
    qreal imageDpr_ = 1.0;
    double scaleWidth_ = 3760;
    double scaleHeight_ = 7760;
    Color back_ = kBlack;
    Color fill_ = 0x00FFFFC0;
    uint64_t changes_ = 0;
};

}  // namespace zelmora
