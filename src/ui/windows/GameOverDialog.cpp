/*
 * Builds the question shown after a game from two labels and two buttons placed in twips. Each
 * button's handler writes the answer to blnContinue and then ends the dialog through accept() or
 * reject(). Closing by the title bar's box runs neither handler, so the field keeps its value,
 * which is false in a fresh dialog.
 */
#include "ui/windows/GameOverDialog.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

constexpr Color kBack = 0x00800000;
constexpr Color kButtonBack = 0x00C0C000;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  const QFont& font, Color foreColor) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, toQColor(kBack));
    colours.setColor(QPalette::WindowText, toQColor(foreColor));
    label->setPalette(colours);
    // A child label does not paint its own background by default, so without this the Window
    // colour set above would go unused.
    label->setAutoFillBackground(true);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFont(designFont(FontFace::TimesNewRoman, 10.5, {.bold = true, .italic = true}));
    QPalette colours = button->palette();
    colours.setColor(QPalette::Button, toQColor(kButtonBack));
    button->setPalette(colours);
    return button;
}

}  // namespace

GameOverDialog::GameOverDialog(QWidget* owner)
    : GameDialog(owner, QStringLiteral("frmGameOver"), 2550, 1200, kBack) {
    lblGameOver_ = makeLabel(
        this, "lblGameOver", QStringLiteral("Game Over !"), twipsRect(120, 120, 2292, 372),
        designFont(FontFace::MsSansSerif, 12, {.bold = true, .underline = true}), kRed);
    lblNewGame_ =
        makeLabel(this, "lblNewGame", QStringLiteral("Начать новую игру ?"),
                  twipsRect(120, 480, 2292, 372), designFont(FontFace::MsSansSerif, 9.75), kYellow);

    // The edges line up: the right button ends at 1440 + 972 = 2412 twips, as do both labels at
    // 120 + 2292.
    cmdYes_ = makeButton(this, "cmdYes", QStringLiteral("Да"), twipsRect(120, 840, 972, 252));
    cmdNo_ = makeButton(this, "cmdNo", QStringLiteral("Нет"), twipsRect(1440, 840, 972, 252));
    // "Да" is the default and has the focus, so Enter answers yes; a focused "Нет" takes Enter
    // over while it has the focus.
    cmdYes_->setDefault(true);
    connect(cmdYes_, &QPushButton::clicked, this, &GameOverDialog::cmdYes_Click);
    connect(cmdNo_, &QPushButton::clicked, this, &GameOverDialog::cmdNo_Click);
    setTabOrder(cmdYes_, cmdNo_);
    cmdYes_->setFocus();
}

void GameOverDialog::cmdYes_Click() {
    // Stored before accept(), so a slot on accepted() or finished() already sees the answer.
    blnContinue = true;
    accept();
}

void GameOverDialog::cmdNo_Click() {
    // Written out rather than left to the default, so a dialog shown again does not keep an
    // earlier yes.
    blnContinue = false;
    reject();
}

}  // namespace zelmora
