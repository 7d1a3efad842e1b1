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

    QPushButton* cmdYes() const { return m_cmdYes; }
    QPushButton* cmdNo() const { return m_cmdNo; }

  private:
    void cmdYes_Click();
    void cmdNo_Click();

    QLabel* m_lblGameOver;
    QLabel* m_lblNewGame;
    QPushButton* m_cmdYes;
    QPushButton* m_cmdNo;
};

}  // namespace zelmora
