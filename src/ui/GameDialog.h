#pragma once

#include <QDialog>

#include "engine/Colors.h"

namespace zelmora {

// The look and keys the game's two questions share: a fixed-size tool window "ZelmoraPro" with
// a close box only, on its own back colour. Esc is no answer: it is also the game's pause key,
// and a player pressing it out of habit must not lose the result.
class GameDialog : public QDialog {
    Q_OBJECT

  public:
    // Sizes are the client area's, in twips.
    GameDialog(QWidget* owner, const QString& name, double width, double height, Color back);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zelmora
