#pragma once

#include <QString>

#include "ui/windows/GameDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelmora {

// Asks for the name a result enters the records table under. The caller reads PlayerName and
// bCancelRecord after exec().
class EnterNameDialog : public GameDialog {
    Q_OBJECT

  public:
    explicit EnterNameDialog(QWidget* owner);

    QString PlayerName;         // set only by OK, exactly as typed
    bool bCancelRecord = true;  // false only when OK or Enter closed the dialog

    static constexpr int kMaxNameLength = 10;

    QLineEdit* txtName() const { return txtName_; }
    QPushButton* cmdOk() const { return cmdOk_; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void cmdOk_Click();

    QLabel* lblEnterName_;
    QLineEdit* txtName_;
    QPushButton* cmdOk_;
};

}  // namespace zelmora
