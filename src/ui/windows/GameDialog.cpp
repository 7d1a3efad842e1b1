#include "ui/windows/GameDialog.h"

#include <QKeyEvent>
#include <QPalette>

#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/ToolWindowFrame.h"
#include "ui/desktop/WindowPlaces.h"
#include "ui/widgets/Twips.h"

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
    frameAsToolWindow(this);
    placeAtMaps(this);
}

void GameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Placed before the native window exists, the place is the frame's.
void GameDialog::setVisible(bool visible) {
    if (visible && !isVisible()) centreOnOwner();
    QDialog::setVisible(visible);
}

// The window manager tells the frame only once it has framed the dialog, which moves it.
void GameDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (framed_ || !isVisible() || frameGeometry().size() == size()) return;
    framed_ = true;
    centreOnOwner();
}

// Where the window manager takes a place only at the map (weston), the dialog's first map is
// where it stands when shown, and the owner's frame is read from the server.
void GameDialog::centreOnOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == nullptr) return;
    const QRect ownerFrame = outerFrame(owner);
    // Not framed yet: the frame will be like its owner's.
    QSize frame = frameGeometry().size();
    if (frame == size()) frame += ownerFrame.size() - owner->size();
    const QPoint corner = centredOn(ownerFrame, frame);
    if (corner != frameGeometry().topLeft()) moveFrameTo(this, corner);
}

}  // namespace zelmora
