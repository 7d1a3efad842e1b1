/*
 * Sets up a fixed-size tool window that fills itself with its own colour, and keeps Esc from
 * closing it.
 */
#include "ui/GameDialog.h"

#include <QKeyEvent>
#include <QPalette>

#include "ui/Twips.h"

namespace zelmora {

GameDialog::GameDialog(QWidget* owner, const QString& name, double width, double height, Color back)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("ZelmoraPro"));
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(back));
    setPalette(colours);
    setAutoFillBackground(true);
}

void GameDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler would reject the dialog on Esc, so the other keys are passed on to it,
    // Enter among them.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zelmora
