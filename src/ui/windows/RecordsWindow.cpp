/*
 * Sets up the records list with white bold Courier New text, then blackens the window's own
 * background as well, since ListWindow does that only for the list inside it.
 */
#include "ui/windows/RecordsWindow.h"

#include <QPalette>

#include "ui/widgets/Twips.h"

namespace zelmora {

RecordsWindow::RecordsWindow(QWidget* mainWindow)
    : ListWindow(mainWindow, QStringLiteral("frmZelmoraFathers"),
                 QStringLiteral("The Best Of The Zelmora"), 2970, 5355, QStringLiteral("lstTable"),
                 designFont(FontFace::CourierNew, 8.25, {.bold = true}), toQColor(0x00FFFFFF)) {
    QPalette back = palette();
    back.setColor(QPalette::Window, toQColor(kBlack));
    setPalette(back);
    setAutoFillBackground(true);
}

}  // namespace zelmora
