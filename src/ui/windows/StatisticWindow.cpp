#include "ui/windows/StatisticWindow.h"

#include <QListWidget>

#include "ui/widgets/Twips.h"

namespace zelmora {

StatisticWindow::StatisticWindow(QWidget* mainWindow)
    : ListWindow(mainWindow, QStringLiteral("frmStatistic"), QStringLiteral("Statistic"), 2280,
                 3195, QStringLiteral("lstStatistic"),
                 designFont(FontFace::MsSansSerif, 8.25, {.bold = true}), toQColor(0x00C0C0C0)) {
    // Every line is one line of text in the list's font, and none is wider than the list: laid
    // out as lines of one size, a new line and its selection cost the same at the 10th and at
    // the 10,000th landing, instead of measuring every line again each time.
    lstStatistic()->setUniformItemSizes(true);
}

}  // namespace zelmora
