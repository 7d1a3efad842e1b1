#pragma once

#include <QDialog>

#include "engine/Colors.h"

namespace zelmora {

// The look and keys the game's two questions share: a fixed-size tool window "ZelmoraPro" with
// a close box only, on its own back colour, centred on its owner. Esc is no answer: it is also the
// game's pause key, and a player pressing it out of habit must not lose the result.
class GameDialog : public QDialog {
    Q_OBJECT

  public:
    // Sizes are the client area's, in twips.
    GameDialog(QWidget* owner, const QString& name, double width, double height, Color back);

    void setVisible(bool visible) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // Puts the dialog's frame with its centre on the owner's frame centre.
    void centreOnOwner();
    bool framed_ = false;  // the window manager's frame is known and the dialog centred by it
};

}  // namespace zelmora
