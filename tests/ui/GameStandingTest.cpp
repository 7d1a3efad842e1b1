#include <QFile>
#include <QListWidget>
#include <string>

#include "MainWindowFixture.h"
#include "platform/Numeric.h"

namespace zelmora::testing {
namespace {

constexpr Color kGreen = 0x0000FF00;

// The running game's place against the records list, and the files of the program folder.
class GameStandingTest : public MainWindowFixture {
  protected:
    void writeRecords(const QByteArray& content) {
        QFile file(folder.filePath(QStringLiteral("ZelmoraFathers.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray readFile(const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    QListWidget* table() { return window->sideWindows().lstTable(); }
    // Plays into a full well until the game is over and "Нет" ends it.
    void endTheGame() {
        playAgain = false;
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) game().Array_C[c][r] = true;
        ui().tmrDown->setEnabled(false);
        game().blnDrop = true;
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
        ASSERT_EQ(processEnds, 1);
    }
};

TEST_F(GameStandingTest, TheStartListsTheTableAndPlacesTheScoreBelowIt) {
    writeRecords("Anna\r\n 500 \r\nBoris\r\n 100 \r\n");
    controller->Form_Load();
    ASSERT_EQ(table()->count(), 2);
    EXPECT_TRUE(table()->item(0)->text().contains(QStringLiteral("Anna")));
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 3"));
    EXPECT_TRUE(ui().lblNextPlace->text().isEmpty());
}

TEST_F(GameStandingTest, OvertakingMarksTheTableAndFlashesTheMenu) {
    writeRecords("Anna\r\n 500 \r\nBoris\r\n 100 \r\n");
    controller->Form_Load();
    ui().tmrMigMenuControls->setEnabled(false);
    controller->figureLanded(150);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 2"));
    EXPECT_EQ(ui().lblNextPlace->text(), QStringLiteral("Next Place : +350"));
    EXPECT_EQ(table()->currentRow(), 1) << "the entry just overtaken";
    EXPECT_TRUE(ui().tmrMigMenuControls->isEnabled());

    // One sweep: the four buttons light up in turn and end in their own colour.
    const Color menu = controller->standing().lngMenuColor();
    const ControlTable& t = window->controls();
    const std::vector<std::vector<Color>> sweep = {
        {kGreen, menu, menu, menu}, {menu, kGreen, menu, menu}, {menu, menu, kGreen, menu},
        {menu, menu, menu, kGreen}, {menu, menu, menu, menu},
    };
    for (size_t step = 0; step < sweep.size(); ++step) {
        emit ui().tmrMigMenuControls->tick();
        int i = 0;
        for (const char* name : {"chkPause", "chkHelp", "chkDemo", "chkExit"})
            EXPECT_EQ(ControlTable::backColor(*t.entry(QString::fromLatin1(name))),
                      sweep[step][static_cast<size_t>(i++)])
                << "step " << step << " " << name;
    }
    EXPECT_FALSE(ui().tmrMigMenuControls->isEnabled());

    controller->figureLanded(600);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 1"));
    EXPECT_TRUE(ui().lblNextPlace->isHidden());
    EXPECT_EQ(window->sideWindows().lstStatistic()->item(1)->text(),
              QStringLiteral("...VICTORY !!!"));
}

TEST_F(GameStandingTest, TheGameOverWritesTheRecordButNotTheSettings) {
    controller->Form_Load();
    const QByteArray settings = readFile("ZelmoraVelk.ini");
    ASSERT_FALSE(settings.isEmpty()) << "the first start writes the settings";
    game().lngScore = 1230;  // 123 points
    endTheGame();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_TRUE(readFile("ZelmoraFathers.txt").startsWith("Tester\r\n"));
    EXPECT_EQ(table()->count(), 2);
    EXPECT_EQ(readFile("ZelmoraVelk.ini"), settings);
}

TEST_F(GameStandingTest, ClosingTheWindowSavesTheSettings) {
    controller->Form_Load();
    window->show();
    ui().chkMusic->setChecked(true);
    window->close();
    EXPECT_TRUE(readFile("ZelmoraVelk.ini").endsWith(" 1 \r\n"));
}

TEST_F(GameStandingTest, TheRecordHoldsTheGamesResultInWholePoints) {
    controller->Form_Load();
    game().lngScore = 12346;  // 1234.6 points before the last landing's
    int32_t tenthsAtTheEnd = -1;
    controller->askPlayerName = [this, &tenthsAtTheEnd]() -> std::optional<QString> {
        tenthsAtTheEnd = game().lngScore;
        return QStringLiteral("Tester");
    };
    endTheGame();
    ASSERT_GT(tenthsAtTheEnd, 12346);
    EXPECT_EQ(controller->recordsTable().scoreDigits().front(),
              std::to_string(tenthsToPoints(tenthsAtTheEnd)))
        << "the score is kept in tenths, the table in points";
}

}  // namespace
}  // namespace zelmora::testing
