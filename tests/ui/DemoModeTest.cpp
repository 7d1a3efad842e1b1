/*
 * Runs the demo in the main window and checks what its steps do to the figure, the buttons, the
 * timers and the end of a game. A step takes its delay and its button from the fixture's random
 * source, which a test sets to a fixed value, so the outcome is known beforehand. Steps are given
 * by hand as ticks of tmrDemo, except where the real delay matters and the event loop runs
 * instead. tmrDown is switched off where a falling figure would blur the result.
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// Both draws of a step give the same value here: its delay and its button.
constexpr float kRight = 0.5f;  // 375 ms, 10.5 -> 10
constexpr float kTurn = 0.9f;   // 675 ms, 18.9 -> 19
constexpr float kDrop = 0.99f;  // 743 ms, 20.79 -> 21
// The delay is 750 ms times the value and the button 21 times it, so 0 moves left again with no
// wait.
constexpr float kLeftAtOnce = 0.0f;
constexpr float kLeft = 0.2f;  // 150 ms, 4.2 -> 4

class DemoModeTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        startShownAndActive();
    }

    // One tick of tmrDemo, as its timer delivers it.
    void demoStep(float value) {
        // Set before the tick, because the step draws while the signal is being handled; on return
        // the move is made and tmrDemo holds the new delay.
        random.value = value;
        emit ui().tmrDemo->tick();
    }
    // The index -1 is for a control outside a group, such as cmdDown. The entry must exist, as it
    // is dereferenced at once.
    Color colourOf(const char* name, int index = -1) {
        return ControlTable::backColor(*window->controls().entry(name, index));
    }
    // The left columns of the figure's 4 x 4 grid may be empty, so bytX alone is not enough: with
    // bytX 3 and the first filled cell at i = 1 the answer is 4. An empty grid gives 99.
    int leftmostColumn() {
        int column = 99;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (game().Array_Figure()[i][j]) column = std::min(column, game().bytX() + i);
        return column;
    }
    // The well full up to the spawn rows: the falling figure lands and the next cannot enter.
    void endTheGame() {
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) position().wellCell(c, r);
        position().wellCell(5, 0).wellCell(6, 0);
        position().blnDrop(true);
        // The fall's handler is called directly, so this also works with tmrDown off. The loop
        // stops at the first question about another game, and 400 turns bound it if none comes;
        // againQuestions must be 0 on entry or no turn is made.
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
    }
    void key(QEvent::Type type, Qt::Key k) {
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        QKeyEvent event(type, k, Qt::NoModifier);
        // Handled before sendEvent returns, so a test can look at the game between a press and its
        // release.
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(DemoModeTest, WhilePausedTheDemoMovesAndTurnsWithoutAFallAndADrawnDropFallsOnResume) {
    QTest::mouseClick(ui().chkPause, Qt::LeftButton);
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    ASSERT_TRUE(ui().chkPause->isChecked());
    ASSERT_TRUE(ui().tmrDemo->isEnabled()) << "the pause leaves the demo running";
    const int x = game().bytX();
    const FigureGrid figure = game().Array_Figure();
    const QImage before = ui().picZelmora->picture();

    demoStep(kRight);
    EXPECT_EQ(game().bytX(), x + 1);
    EXPECT_NE(ui().picZelmora->picture(), before) << "the move is drawn";
    demoStep(kTurn);
    EXPECT_NE(game().Array_Figure(), figure);
    EXPECT_EQ(colourOf("cmdLeftRight", 2), game().lngButtonColor());
    demoStep(kDrop);
    EXPECT_TRUE(game().blnDrop());
    EXPECT_FALSE(ui().cmdDown->isEnabled());
    EXPECT_EQ(colourOf("cmdDown"), kBlack);
    EXPECT_EQ(ui().tmrDemo->interval(), 743);
    // The drop is only noted: the figure stays in row 0 and the fall's timer stays off until the
    // game resumes.
    EXPECT_EQ(game().bytY(), 0);
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_EQ(game().intFigures(), 0);

    // The demo is switched off, so only the drawn drop acts once the game resumes.
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    QTest::mouseClick(ui().chkPause, Qt::LeftButton);
    ASSERT_FALSE(ui().chkPause->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([this] { return game().intFigures() == 1; }, 10'000))
        << "the dropped figure lands";
    EXPECT_TRUE(ui().cmdDown->isEnabled());
    EXPECT_EQ(colourOf("cmdDown"), game().lngButtonColor());
}

TEST_F(DemoModeTest, ADelayOf0BringsTheNextStepAtOnceAlsoUnderAModalWindow) {
    // Without the fall the same figure stays in play, so its way to the wall can be measured.
    ui().tmrDown->setEnabled(false);
    EXPECT_EQ(ui().tmrDemo->interval(), 500) << "the design interval until the first step";
    random.value = kLeftAtOnce;
    const int draws = random.draws;
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    QDialog dialog(window);
    dialog.setModal(true);
    bool stepped = false;
    // Queued before exec, which blocks, so that it fires inside the dialog's own loop. 40 draws
    // are 20 steps of two, more than the 14 columns from 4 to 17, and reject ends the dialog even
    // if they never come.
    QTimer::singleShot(0, &dialog, [&] {
        stepped = QTest::qWaitFor([&] { return random.draws - draws >= 40; }, 10'000);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(stepped) << "steps after the first: " << (random.draws - draws) / 2 - 1;
    EXPECT_TRUE(ui().chkDemo->isChecked());
    EXPECT_TRUE(ui().tmrDemo->isEnabled());
    EXPECT_EQ(ui().tmrDemo->interval(), 0);
    EXPECT_EQ(leftmostColumn(), 4) << "the figure went left up to the wall";
}

TEST_F(DemoModeTest, UntickingDemoBeforeItsFirstIntervalMakesNoMove) {
    ui().tmrDown->setEnabled(false);
    random.value = kLeftAtOnce;
    const int draws = random.draws;
    const int x = game().bytX();
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    EXPECT_FALSE(ui().tmrDemo->isEnabled());
    QTest::qWait(800);  // past the first interval of 500 ms
    // Each step draws, so an unchanged count shows that none ran.
    EXPECT_EQ(random.draws, draws);
    EXPECT_EQ(game().bytX(), x);
    EXPECT_EQ(colourOf("cmdLeftRight", 0), game().lngButtonColor());
}

TEST_F(DemoModeTest, TheEndOfAGameStopsTheDemoBeforeTheNameAndTheNextGameStartsWithoutIt) {
    ui().tmrDown->setEnabled(false);
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    demoStep(kLeft);
    ASSERT_EQ(ui().tmrDemo->interval(), 150);
    // Each flag starts opposite to what is expected, so a question never asked fails the test too.
    // They are read inside the questions because the next game has begun by the time endTheGame
    // returns, with the demo off in any case.
    bool runningAtName = true, tickedAtName = false, runningAtQuestion = true;
    controller->askPlayerName = [&]() -> std::optional<QString> {
        ++nameQuestions;
        runningAtName = ui().tmrDemo->isEnabled();
        tickedAtName = ui().chkDemo->isChecked();
        return QStringLiteral("Robot");
    };
    duringGameOverQuestion = [&] { runningAtQuestion = ui().tmrDemo->isEnabled(); };
    endTheGame();

    ASSERT_EQ(nameQuestions, 1);
    ASSERT_EQ(againQuestions, 1);
    EXPECT_FALSE(runningAtName);
    EXPECT_TRUE(tickedAtName) << "Demo keeps its tick until the next start";
    EXPECT_FALSE(runningAtQuestion);
    EXPECT_FALSE(ui().chkDemo->isChecked()) << "the new game starts with Demo off";
    EXPECT_FALSE(ui().tmrDemo->isEnabled());
    EXPECT_EQ(ui().tmrDemo->interval(), 150) << "the last delay drawn stays";
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    EXPECT_TRUE(ui().tmrDemo->isEnabled());
    EXPECT_EQ(ui().tmrDemo->interval(), 150);
}

TEST_F(DemoModeTest, AResultBelowAFullTableStopsTheDemoThoughNoNameIsAsked) {
    // 99 entries, all above anything this game can score: the result enters no place.
    QFile records(folder.filePath(QStringLiteral("ZelmoraFathers.txt")));
    ASSERT_TRUE(records.open(QIODevice::WriteOnly));
    for (int i = 0; i < 99; ++i) records.write("Best\r\n 1000000 \r\n");
    // Closing writes out what is buffered, so the whole table is in the file before the game ends.
    records.close();
    ui().tmrDown->setEnabled(false);
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    demoStep(kLeft);
    bool runningAtQuestion = true;
    duringGameOverQuestion = [&] { runningAtQuestion = ui().tmrDemo->isEnabled(); };
    endTheGame();

    ASSERT_EQ(againQuestions, 1);
    EXPECT_EQ(nameQuestions, 0) << "the result enters no place";
    EXPECT_FALSE(runningAtQuestion);
    EXPECT_FALSE(ui().chkDemo->isChecked()) << "the new game starts with Demo off";
    EXPECT_FALSE(ui().tmrDemo->isEnabled());
}

TEST_F(DemoModeTest, ThePlayersKeysActBesideTheDemo) {
    ui().tmrDown->setEnabled(false);
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    const int x = game().bytX();
    demoStep(kRight);
    key(QEvent::KeyPress, Qt::Key_Left);
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(game().bytX(), x - 1);
    EXPECT_EQ(colourOf("cmdLeftRight", 0), kGreen);
    key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(colourOf("cmdLeftRight", 2), game().lngButtonColor());
    key(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(game().blnDrop());
    demoStep(kRight);
    // From x - 1 the demo's step right leads back to x, although a drop is already set.
    EXPECT_EQ(game().bytX(), x);
    EXPECT_TRUE(ui().tmrDemo->isEnabled());
}

}  // namespace
}  // namespace zelmora::testing
