#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "ui/widgets/ControlLook.h"
#include "ui/widgets/ControlTable.h"
#include "ui/widgets/GameTimer.h"
#include "ui/widgets/GravityTimer.h"
#include "ui/widgets/PadButton.h"
#include "ui/widgets/ShapeCircle.h"
#include "ui/widgets/WellCanvas.h"

namespace zelmora {

// The controls of the main window with their design captions, colours, places, fonts and Tags,
// created from one table of the design in the window's order and registered in its control table;
// the pointers below name them for the code that drives them.
class MainWindowControls {
  public:
    void setup(QWidget* window, ControlTable& table);

    QCheckBox* chkMusic = nullptr;
    QCheckBox* chkFuture = nullptr;
    QCheckBox* chkAuto = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkRec = nullptr;
    GameTimer* tmrMigMenuControls = nullptr;
    QGroupBox* frmMenu = nullptr;
    QPushButton* chkPause = nullptr;  // check boxes of the push-button look
    QPushButton* chkHelp = nullptr;
    QPushButton* chkDemo = nullptr;
    QPushButton* chkExit = nullptr;
    GameTimer* tmrDemo = nullptr;
    GameTimer* tmrLevel = nullptr;
    QGroupBox* fraLines = nullptr;
    std::array<QLabel*, 5> lblCountLines{};  // 1..4
    GameTimer* tmrMigCountLines = nullptr;
    WellCanvas* picZelmora = nullptr;
    QGroupBox* fraScore = nullptr;
    QLabel* lblScore = nullptr;
    QGroupBox* fraControl = nullptr;
    PadButton* cmdRotate0 = nullptr;     // cmdRotate(0)
    PadButton* cmdLeftRight0 = nullptr;  // cmdLeftRight(0)
    PadButton* cmdLeftRight2 = nullptr;  // cmdLeftRight(2)
    PadButton* cmdDown = nullptr;
    GravityTimer* tmrDown = nullptr;
    QLabel* lblTotalScore = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTimeBonus = nullptr;
    QLabel* lblPause = nullptr;
    ShapeCircle* shpTwo = nullptr;
    QLabel* lblAutors = nullptr;
    QLabel* lblNextPlace = nullptr;
    QLabel* lblRemain = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* lblLevel = nullptr;
    QLabel* lblHeightBonus = nullptr;
    QLabel* lblSumBonus = nullptr;
    QLabel* lblFirma = nullptr;
};

}  // namespace zelmora
