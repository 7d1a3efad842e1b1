#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "engine/Figures.h"

class QListWidget;

namespace zelmora {

class RecordsWindow;
class StatisticWindow;
class FutureWindow;

// The three side windows of the main window: the records table, the statistics list and the
// future figures. Created hidden on first use and kept until the main window unloads them.
class SideWindows {
  public:
    explicit SideWindows(QWidget* mainWindow) : main_(mainWindow) {}

    QWidget* records();
    QWidget* statistic();
    QWidget* future();
    QListWidget* lstTable();
    QListWidget* lstStatistic();
    void drawFuture(const std::array<FigureSlot, 6>& queue);
    // Closes all three for real, in the order records, statistics, future.
    void unloadByProgram();
    bool created() const { return !records_.isNull(); }
    // Shows a side window in its normal state, or hides it.
    static void setShown(QWidget* window, bool shown);
    // Shows a side window in its normal state with its frame's top left corner at `frame`.
    static void showAt(QWidget* window, QPoint frame);

  private:
    void create();

    QWidget* main_;
    QPointer<RecordsWindow> records_;
    QPointer<StatisticWindow> statistic_;
    QPointer<FutureWindow> future_;
};

}  // namespace zelmora
