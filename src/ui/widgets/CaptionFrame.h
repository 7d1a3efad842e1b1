#pragma once

#include <QGroupBox>

namespace zelmora {

// A frame control: an etched border whose caption sits in its top line, over the frame's own
// back colour, in the frame's text colour.
class CaptionFrame : public QGroupBox {
    Q_OBJECT
  public:
    CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString measuredTitle_;  // the caption and font that titleWidth_ was measured in
    QFont measuredFont_;
    int titleWidth_ = 0;
};

}  // namespace zelmora
