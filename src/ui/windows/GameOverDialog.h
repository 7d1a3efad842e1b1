#pragma once

#include "ui/windows/GameDialog.h"

class QLabel;
class QPushButton;

namespace zelmora {

// Asks whether to play again. The caller reads blnContinue after exec().
class GameOverDialog : public GameDialog {
    Q_OBJECT

  public:
    explicit GameOverDialog(QWidget* owner);

    bool blnContinue = false;  // true only after "Да"

    QPushButton* cmdYes() const { return cmdYes_; }
    QPushButton* cmdNo() const { return cmdNo_; }

  private:
    void cmdYes_Click();
    void cmdNo_Click();

    QLabel* lblGameOver_;
    QLabel* lblNewGame_;
    QPushButton* cmdYes_;
    QPushButton* cmdNo_;
};

}  // namespace zelmora
