#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>

#include "ui/widgets/PictureCache.h"

namespace zelmora {

// A label control of the main window: plain text, wrapped at word boundaries, in a place of a
// fixed size. Some captions change at every tick of the game, so a new text only repaints the
// label: no rich-text sniffing, no geometry update asking the window to lay out again (its place
// gives it a fixed size, see setPlace), and over the filled background a caption is laid out and
// drawn once, into a picture that every later paint of the same text copies.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(const QString& caption, QWidget* parent);

    // setText for the game's captions: where it can, the new caption is drawn straight into the
    // window's backing store (see DirectRepaint) instead of through a repaint.
    void setCaption(const QString& caption);

    // The captions this label will show one after another, tick by tick (a countdown): the first
    // of them that setCaption shows lays them all out at once, which costs a fraction of laying
    // each out at its own tick, with the program's code and data gone cold in between.
    void setComingCaptions(QStringList captions);

    // The captions whose pictures the label keeps now.
    QStringList keptCaptions() const { return painted_.keys(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Everything besides the text that the picture of a caption depends on.
    struct Look {
        QSize size;
        qreal dpr = 0;
        int dpiX = 0;
        int dpiY = 0;
        QFont font;
        QRgb back = 0;
        QRgb fore = 0;
        bool enabled = false;
        Qt::Alignment alignment;
        bool operator==(const Look&) const = default;
    };

    // How a caption's picture is asked for: shown by setCaption, painted again by a repaint of
    // the label (the same caption, not one that came back), or laid out ahead as a coming one.
    enum class Use { Shown, Repainted, Coming };

    void drawCaption(QPainter& painter, const QString& caption) const;
    // Draws the label over its filled background from its store of pictures; false if the
    // background is not a plain opaque colour, which the store's pictures assume.
    bool drawStored(QPainter& painter);
    bool opaque() const;
    // The label's picture with this caption, drawn into the store if it holds none.
    const QImage& stored(const QString& caption, Use use);
    void useLook();
    void storeComing();

    Look paintedLook_;
    PictureCache<QString> painted_;  // captions as painted in paintedLook_
    QStringList coming_;
    bool comingStored_ = false;  // the coming captions are in painted_
    QImage canvas_;              // where captions are painted, reused with its paint engine
};

}  // namespace zelmora
