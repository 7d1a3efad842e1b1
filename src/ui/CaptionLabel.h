#pragma once

#include <QLabel>

namespace zelmora {

// A label control of the main window: plain text, wrapped at word boundaries, in a place of a
// fixed size. Some captions change at every tick of the game, so a new text only repaints the
// label: no rich-text sniffing, no geometry update asking the window to lay out again (its place
// gives it a fixed size, see setPlace), and the paint draws just the text over the filled
// background.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelmora
