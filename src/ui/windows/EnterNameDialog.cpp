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
    m_lblEnterName = new QLabel(QStringLiteral("Введите Ваше имя"), this);
    m_lblEnterName->setObjectName(QStringLiteral("lblEnterName"));
    m_lblEnterName->setGeometry(twipsRect(120, 120, 2175, 255));
    m_lblEnterName->setFont(designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    m_lblEnterName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette label = m_lblEnterName->palette();
    label.setColor(QPalette::Window, toQColor(kBack));
    label.setColor(QPalette::WindowText, toQColor(kLabelText));
    m_lblEnterName->setPalette(label);
    m_lblEnterName->setAutoFillBackground(true);

    m_txtName = new QLineEdit(QStringLiteral("UnNamed"), this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setGeometry(twipsRect(120, 480, 2175, 372));
    m_txtName->setFont(designFont(FontFace::TimesNewRoman, 12, {.bold = true}));
    m_txtName->setAlignment(Qt::AlignCenter);
    // The line edit cuts typed and pasted text alike at this length.
    m_txtName->setMaxLength(kMaxNameLength);
    m_txtName->setValidator(new NameValidator(m_txtName));
    QPalette text = m_txtName->palette();
    text.setColor(QPalette::Text, toQColor(kBlack));
    m_txtName->setPalette(text);

    m_cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setGeometry(twipsRect(600, 1080, 1215, 276));
    m_cmdOk->setFont(designFont(FontFace::TimesNewRoman, 10.5, {.bold = true}));
    // Enter anywhere in the dialog clicks the default button.
    m_cmdOk->setDefault(true);
    connect(m_cmdOk, &QPushButton::clicked, this, &EnterNameDialog::cmdOk_Click);

    setTabOrder(m_txtName, m_cmdOk);
    m_txtName->setFocus();
}

void EnterNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_txtName->setFocus();
    m_txtName->selectAll();
}

void EnterNameDialog::cmdOk_Click() {
    PlayerName = m_txtName->text();
    accept();
}

void EnterNameDialog::done(int result) {
    bCancelRecord = result != QDialog::Accepted;
    QDialog::done(result);
}

}  // namespace zelmora
