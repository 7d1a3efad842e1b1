/*
 * Checks how a running game stands against the records list, what the program folder's files hold
 * after a game or a close, and which line of the statistics list is selected after a landing.
 * Records are written to the folder before Form_Load, because the start reads them. Some tests
 * then report a score straight to the controller, others play real ticks until a figure lands or
 * the game is over. The parameterized tests at the end vary the records and the third figure in
 * the queue, so that a landing writes a known event line before its own.
 */
#include <QFile>
#include <QListWidget>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "engine/Figures.h"
#include "platform/Numeric.h"
#include "support/RecordsColumns.h"
#include "ui/desktop/KeyPreview.h"

namespace zelmora::testing {
namespace {

constexpr Color kGreen = 0x0000FF00;

// The running game's place against the records list, and the files of the program folder.
class GameStandingTest : public MainWindowFixture {
  protected:
    // Takes the raw bytes of the file: for each entry a line with the name, then one with the
    // points between blanks.
    void writeRecords(const QByteArray& content) {
        QFile file(folder.filePath(QStringLiteral("ZelmoraFathers.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing file also gives an empty result, so a test that compares contents first asserts
    // that it got some.
    QByteArray readFile(const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    QListWidget* table() { return window->sideWindows().lstTable(); }
    // Plays into a full well until the game is over and "Нет" ends it.
    void endTheGame() {
        // The question is answered inside a tick, so the answer must be in place before the loop.
        // The well is filled here and not in a SetUp, because each test calls Form_Load itself,
        // and any score has to be set before this call.
        playAgain = false;
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) position().wellCell(c, r);
        ui().tmrDown->setEnabled(false);
        position().blnDrop(true);
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
        // Fails too if 400 ticks were not enough, since the process end is then never counted.
        ASSERT_EQ(processEnds, 1);
    }
};

TEST_F(GameStandingTest, TheStartListsTheTableAndPlacesTheScoreBelowIt) {
    writeRecords("Anna\r\n 500 \r\nBoris\r\n 100 \r\n");
    controller->Form_Load();
    ASSERT_EQ(table()->count(), 2);
    EXPECT_TRUE(table()->item(0)->text().contains(QStringLiteral("Anna")));
    // A score of 0 lies under both 500 and 100, so the place is 2 + 1 = 3.
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 3"));
    EXPECT_TRUE(ui().lblNextPlace->text().isEmpty());
}

TEST_F(GameStandingTest, OvertakingMarksTheTableAndFlashesTheMenu) {
    writeRecords("Anna\r\n 500 \r\nBoris\r\n 100 \r\n");
    controller->Form_Load();
    // Switched off so that finding it enabled after the landing can only be the work of the
    // overtaking.
    ui().tmrMigMenuControls->setEnabled(false);
    // figureLanded takes whole points. 150 passes Boris with 100 but not Anna with 500: place 2,
    // 500 - 150 = 350 to the next place, and row 1, counted from 0, is Boris.
    controller->figureLanded(150);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 2"));
    EXPECT_EQ(ui().lblNextPlace->text(), QStringLiteral("Next Place : +350"));
    EXPECT_EQ(table()->currentRow(), 1) << "the entry just overtaken";
    EXPECT_TRUE(ui().tmrMigMenuControls->isEnabled());

    // One sweep: the four buttons light up in turn and end in their own colour.
    const Color menu = controller->standingPresenter().lngMenuColor();
    const ControlTable& t = window->controls();
    // Five ticks: the first four light one button each and put the previous one back, the fifth
    // restores the last button, after which the timer has to stop itself.
    const std::vector<std::vector<Color>> sweep = {
        {kGreen, menu, menu, menu}, {menu, kGreen, menu, menu}, {menu, menu, kGreen, menu},
        {menu, menu, menu, kGreen}, {menu, menu, menu, menu},
    };
    for (size_t step = 0; step < sweep.size(); ++step) {
        // The signal is sent by hand, so the sweep runs without waiting for the timer's interval.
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
    // Row 0 holds the event line of the first overtaking, so the victory line is the second.
    EXPECT_EQ(window->sideWindows().lstStatistic()->item(1)->text(),
              QStringLiteral("...VICTORY !!!"));
}

TEST_F(GameStandingTest, TheGameOverWritesTheRecordButNotTheSettings) {
    controller->Form_Load();
    // Kept byte for byte, to be compared once the game is over.
    const QByteArray settings = readFile("ZelmoraVelk.ini");
    ASSERT_FALSE(settings.isEmpty()) << "the first start writes the settings";
    position().lngScore(1230);  // 123 points
    endTheGame();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_TRUE(readFile("ZelmoraFathers.txt").startsWith("Tester\r\n"));
    EXPECT_EQ(table()->count(), 2);
    EXPECT_EQ(readFile("ZelmoraVelk.ini"), settings);
}

TEST_F(GameStandingTest, ClosingTheWindowSavesTheSettings) {
    controller->Form_Load();
    window->show();
    // The file's last line holds the music box, and ticked is written as 1.
    ui().chkMusic->setChecked(true);
    window->close();
    EXPECT_TRUE(readFile("ZelmoraVelk.ini").endsWith(" 1 \r\n"));
}

TEST_F(GameStandingTest, TheRecordHoldsTheGamesResultInWholePoints) {
    controller->Form_Load();
    position().lngScore(12346);  // 1234.6 points before the last landing's
    int32_t tenthsAtTheEnd = -1;
    // Takes the score at the moment the name is asked for, when the last landing has been counted.
    // The -1 would remain if the question never came.
    controller->askPlayerName = [this, &tenthsAtTheEnd]() -> std::optional<QString> {
        tenthsAtTheEnd = game().lngScore();
        return QStringLiteral("Tester");
    };
    endTheGame();
    // The last landing has to add something; otherwise the comparison below would not show that
    // the final score was recorded.
    ASSERT_GT(tenthsAtTheEnd, 12346);
    EXPECT_EQ(digitsOf(controller->recordsTable()).front(),
              std::to_string(tenthsToPoints(tenthsAtTheEnd)))
        << "the score is kept in tenths, the table in points";
}

// A landing that writes the game's event lines into the Statistic window before its own line: the
// records file the game starts with, and the figure that comes to stand third in the queue.
struct EventLanding {
    const char* what;
    const char* records;
    FigureSlot third;
    // The expected event lines, in order and without the landing's own line; empty when no event
    // is due.
    std::vector<std::string> events;
};

void PrintTo(const EventLanding& landing, std::ostream* os) {
    *os << landing.what;
}

class StatisticSelectionTest : public GameStandingTest,
                               public ::testing::WithParamInterface<EventLanding> {
  protected:
    // The player drops the falling figure, and the gravity timer brings it down until it lands.
    void dropAndLand() {
        // The figure number moves on when a figure has landed, so it serves as the end mark of the
        // loop, with 200 ticks as the limit. tmrDown has to be off, or its own ticks could land a
        // further figure.
        const int16_t landed = game().intFigures();
        controller->Form_KeyDown(KeyPreview::kDown);
        for (int i = 0; i < 200 && game().intFigures() == landed; ++i) controller->tmrDown_Timer();
        ASSERT_EQ(game().intFigures(), landed + 1);
    }
    QListWidget* statistic() { return window->sideWindows().lstStatistic(); }
    std::string line(int row) { return statistic()->item(row)->text().toStdString(); }
    // The line the list shows selected, as the player sees it.
    std::string selectedLine() {
        const QList<QListWidgetItem*> selected = statistic()->selectedItems();
        return selected.size() == 1 ? selected.front()->text().toStdString() : "<none>";
    }
};

TEST_P(StatisticSelectionTest, EachLandedFiguresLineIsSelectedAndTheEventLinesBeforeItAreNot) {
    const EventLanding& c = GetParam();
    writeRecords(c.records);
    // Set before Form_Load, since the start already deals figures.
    random.value = 0.3f;  // ordinary figures are dealt
    controller->Form_Load();
    ui().tmrDown->setEnabled(false);
    // Replaces the dealt figure after the start and before the landing that announces it.
    position().slot(3, c.third);

    // A failed ASSERT in dropAndLand leaves only that helper; the wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(dropAndLand());
    const auto events = static_cast<int>(c.events.size());
    // With one event the list holds two lines: the event in row 0 and the landing in row 1, which
    // must be the selected one.
    ASSERT_EQ(statistic()->count(), events + 1);
    for (int i = 0; i < events; ++i) EXPECT_EQ(line(i), c.events[static_cast<size_t>(i)]);
    const std::string first = line(events);
    EXPECT_TRUE(first.starts_with("1. +")) << first;
    EXPECT_EQ(statistic()->currentRow(), events);
    EXPECT_EQ(selectedLine(), first);

    // The next landing writes no event line; the selection moves on to its line.
    ASSERT_NO_FATAL_FAILURE(dropAndLand());
    ASSERT_EQ(statistic()->count(), events + 2);
    const std::string second = line(events + 1);
    EXPECT_TRUE(second.starts_with("2. +")) << second;
    EXPECT_EQ(statistic()->currentRow(), events + 1);
    EXPECT_EQ(selectedLine(), second);
}

// No bonus and a false flag, unlike the announced figures below, so this figure causes no event
// line.
const FigureSlot kOrdinaryThird{std::string(kPatterns[3]), 0, false};

// 900000 points are out of reach for one landing, while 1 point is passed at once. Anna alone
// therefore gives no event, Anna and Boris give place 2, and Boris alone gives the victory.
INSTANTIATE_TEST_SUITE_P(
    Landings, StatisticSelectionTest,
    ::testing::Values(EventLanding{"NoEvent", "Anna\r\n 900000 \r\n", kOrdinaryThird, {}},
                      EventLanding{"AZelmoraFigureComesNext",
                                   "Anna\r\n 900000 \r\n",
                                   {"1100000000000001", 41234, true},
                                   {"...Zelmora"}},
                      EventLanding{"TheSuperFigureComesNext",
                                   "Anna\r\n 900000 \r\n",
                                   {std::string(kSuperPattern), kSuperBonus, true},
                                   {"...SUPER ZELMORA !!!"}},
                      EventLanding{"TheScoreOvertakesAnEntry",
                                   "Anna\r\n 900000 \r\nBoris\r\n 1 \r\n",
                                   kOrdinaryThird,
                                   {"...Place : 2"}},
                      EventLanding{"TheScoreOvertakesTheWholeTable",
                                   "Boris\r\n 1 \r\n",
                                   kOrdinaryThird,
                                   {"...VICTORY !!!"}}),
    [](const ::testing::TestParamInfo<EventLanding>& info) {
        return std::string(info.param.what);
    });

}  // namespace
}  // namespace zelmora::testing
