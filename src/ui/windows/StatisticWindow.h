#pragma once

#include "ui/windows/ToolWindow.h"

namespace zelmora {

// The statistics "Statistic": a line per landed figure and per event of the game.
class StatisticWindow : public ListWindow {
    Q_OBJECT

  public:
    explicit StatisticWindow(QWidget* mainWindow);

    QListWidget* lstStatistic() const { return list(); }
};

}  // namespace zelmora
