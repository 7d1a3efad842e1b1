#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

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

}  // namespace
}  // namespace zelmora::testing
