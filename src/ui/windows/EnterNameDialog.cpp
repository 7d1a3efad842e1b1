#include "ui/windows/EnterNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include "platform/CodePage.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

constexpr Color kBack = 0x00FF80FF;
constexpr Color kLabelText = 0x00FFFF00;

// A name goes into the records file as one line of Windows-1251 text, so it takes only what
// that code page holds, and no control characters that would break the line.
class NameValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c.category() == QChar::Other_Control) return Invalid;
        return fitsCp1251(input) ? Acceptable : Invalid;
    }
};

}  // namespace

EnterNameDialog::EnterNameDialog(QWidget* owner)
    : GameDialog(owner, QStringLiteral("frmEnterName"), 2415, 1425, kBack) {
    lblEnterName_ = new QLabel(QStringLiteral("Введите Ваше имя"), this);
    lblEnterName_->setObjectName(QStringLiteral("lblEnterName"));
    lblEnterName_->setGeometry(twipsRect(120, 120, 2175, 255));
    lblEnterName_->setFont(designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    lblEnterName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette label = lblEnterName_->palette();
    label.setColor(QPalette::Window, toQColor(kBack));
    label.setColor(QPalette::WindowText, toQColor(kLabelText));
    lblEnterName_->setPalette(label);
    lblEnterName_->setAutoFillBackground(true);

    txtName_ = new QLineEdit(QStringLiteral("UnNamed"), this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setGeometry(twipsRect(120, 480, 2175, 372));
    txtName_->setFont(designFont(FontFace::TimesNewRoman, 12, {.bold = true}));
    txtName_->setAlignment(Qt::AlignCenter);
    // The line edit cuts typed and pasted text alike at this length.
    txtName_->setMaxLength(kMaxNameLength);
    txtName_->setValidator(new NameValidator(txtName_));
    QPalette text = txtName_->palette();
    text.setColor(QPalette::Text, toQColor(kBlack));
    txtName_->setPalette(text);
    // The label names the box for assistive technologies, which otherwise call it only "text".
    lblEnterName_->setBuddy(txtName_);

    cmdOk_ = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setGeometry(twipsRect(600, 1080, 1215, 276));
    cmdOk_->setFont(designFont(FontFace::TimesNewRoman, 10.5, {.bold = true}));
    // Enter anywhere in the dialog clicks the default button.
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &EnterNameDialog::cmdOk_Click);

    setTabOrder(txtName_, cmdOk_);
    txtName_->setFocus();
}

void EnterNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtName_->setFocus();
    txtName_->selectAll();
}

void EnterNameDialog::cmdOk_Click() {
    PlayerName = txtName_->text();
    accept();
}

void EnterNameDialog::done(int result) {
    bCancelRecord = result != QDialog::Accepted;
    QDialog::done(result);
}

}  // namespace zelmora
