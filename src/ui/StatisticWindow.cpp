/*
 * Sets up the statistics window purely by handing names, a size, a bold font and a colour to
 * ListWindow.
 */
#include "ui/StatisticWindow.h"

#include "ui/Twips.h"

namespace zelmora {

StatisticWindow::StatisticWindow(QWidget* mainWindow)
    : ListWindow(mainWindow, QStringLiteral("frmStatistic"), QStringLiteral("Statistic"), 2280,
                 3195, QStringLiteral("lstStatistic"),
                 designFont(FontFace::MsSansSerif, 8.25, {.bold = true}), toQColor(0x00C0C0C0)) {}

}  // namespace zelmora
