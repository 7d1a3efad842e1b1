#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QSet>

namespace zelmora {

// A label control of the main window: plain text, wrapped at word boundaries, in a place of a
// fixed size. Some captions change at every tick of the game, so a new text only repaints the
// label: no rich-text sniffing, no geometry update asking the window to lay out again (its place
// gives it a fixed size, see setPlace), and the paint copies a caption that comes back as drawn
// before over the filled background, or draws just the text.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(const QString& caption, QWidget* parent);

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

    void drawCaption(QPainter& painter) const;

    Look paintedLook_;
    QHash<QString, QImage> painted_;  // captions as painted in paintedLook_
    qsizetype paintedBytes_ = 0;
    QSet<QString> seen_;  // texts painted once
};

}  // namespace zelmora
