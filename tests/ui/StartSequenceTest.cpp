#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ui/widgets/ControlLook.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

using StartSequenceTest = MainWindowFixture;

// The program's own steps of a start, seen through the controls they change: the demo goes off
// in the program's folder, the records are listed before the new game clears its statistics,
// and the side windows come back from the settings after both.
TEST_F(StartSequenceTest, TheProgramsStepsRunAroundTheRulesInTheirOrder) {
    writeProgramFile(QStringLiteral("ZelmoraVelk.ini"),
                     " 4500 \r\n 1500 \r\nTrue\r\n 1200 \r\n 1500 \r\nFalse\r\nFalse\r\n"
                     " 10500 \r\n 3000 \r\n 0 \r\n");
    ui().chkDemo->setChecked(true);
    window->sideWindows().lstStatistic()->addItem(QStringLiteral("from before"));
    QDir::setCurrent(QDir::tempPath());

    std::vector<std::string> steps;
    QString folderAtFirstStep;
    QObject watching;  // the connections end with the test
    const auto step = [&](const char* name) {
        if (steps.empty()) folderAtFirstStep = QDir::currentPath();
        steps.emplace_back(name);
    };
    QObject::connect(ui().chkDemo, &QPushButton::toggled, &watching, [&](bool on) {
        if (!on) step("demo off");
    });
    QObject::connect(window->sideWindows().lstTable()->model(), &QAbstractItemModel::rowsInserted,
                     &watching, [&] { step("records listed"); });
    QObject::connect(window->sideWindows().lstStatistic()->model(), &QAbstractItemModel::modelReset,
                     &watching, [&] { step("statistics cleared"); });
    QObject::connect(ui().chkRec, &QCheckBox::toggled, &watching, [&](bool on) {
        if (on) step("records window ticked");
    });

    controller->Form_Load();

    EXPECT_EQ(steps, (std::vector<std::string>{"demo off", "records listed", "statistics cleared",
                                               "records window ticked"}));
    EXPECT_EQ(QDir(folderAtFirstStep), QDir(folder.path())) << "the folder is entered first";
    EXPECT_EQ(window->sideWindows().lstStatistic()->count(), 0);
}

// Whether the well's picture holds a cell of a falling figure, drawn in cyan.
bool showsFigureCell(const QImage& well) {
    for (int y = 0; y < well.height(); ++y)
        for (int x = 0; x < well.width(); ++x)
            if (fromQColor(well.pixelColor(x, y)) == kCyan) return true;
    return false;
}

// Reading the records may wait for another copy and paint the window meanwhile: by then the
// window's own steps of the start are done, and the layout painted the spawn place of the emptied
// well before the first figure was dealt.
TEST_F(StartSequenceTest, TheWindowIsLaidOutForTheNewGameBeforeTheRecordsAreRead) {
    writeProgramFile(QStringLiteral("ZelmoraFathers.txt"), "Best\r\n 900 \r\n");
    struct {
        bool listed = false;
        Color back = 0, circle = 0;
        int wellTop = 0;
        QPoint pauseLabel, padCorner;
        bool figureShown = false;
    } seen;
    QObject watching;
    QObject::connect(window->sideWindows().lstTable()->model(), &QAbstractItemModel::rowsInserted,
                     &watching, [&] {
                         if (seen.listed) return;
                         seen.listed = true;
                         seen.back = fromQColor(window->palette().color(window->backgroundRole()));
                         seen.circle = ui().shpTwo->borderColor();
                         seen.wellTop = placeOf(ui().picZelmora).top();
                         seen.pauseLabel = placeOf(ui().lblPause).topLeft();
                         seen.padCorner = placeOf(ui().fraControl).topLeft();
                         seen.figureShown = showsFigureCell(ui().picZelmora->picture());
                     });

    controller->Form_Load();

    ASSERT_TRUE(seen.listed);
    EXPECT_EQ(seen.back, kBlack);
    EXPECT_EQ(seen.circle, kPalette[8]) << "0.5 * 15 rounded, halves to even";
    EXPECT_EQ(seen.wellTop, 100);
    EXPECT_EQ(seen.pauseLabel, seen.padCorner);
    EXPECT_FALSE(seen.figureShown);
    EXPECT_TRUE(showsFigureCell(ui().picZelmora->picture())) << "drawn once the records are read";
}

}  // namespace
}  // namespace zelmora::testing
