#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// A game played to its end: the well is filled up to the row under the spawn place, so the
// figure falling now lands at once and the next one cannot enter.
class GameOverTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        ui().tmrDown->setEnabled(false);  // the test ticks itself
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) game().Array_C[c][r] = true;
        game().Array_C[5][0] = game().Array_C[6][0] = true;  // nothing fits at the top either
    }

    // Ticks until the end of the game has been asked about, at most a few hundred.
    void playToTheEnd() {
        game().blnDrop = true;
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
    }
};

TEST_F(GameOverTest, YesStartsANewGameInTheSameWindow) {
    playToTheEnd();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 0);
    EXPECT_EQ(game().lngScore, 0);
    EXPECT_EQ(game().Array_C[10][20], false) << "a fresh, empty well";
    EXPECT_EQ(ui().lblScore->text(), QStringLiteral("---"));
    EXPECT_TRUE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(game().blnGame);
}

TEST_F(GameOverTest, NoEndsTheProcessWithoutAnotherGame) {
    playAgain = false;
    playToTheEnd();
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(game().Array_C[10][20]) << "no new game was started";
}

TEST_F(GameOverTest, TicksDuringTheQuestionsEndTheGameOnlyOnce) {
    playAgain = false;
    duringGameOverQuestion = [this] {
        for (int i = 0; i < 50; ++i) controller->tmrDown_Timer();
    };
    playToTheEnd();
    for (int i = 0; i < 50; ++i) controller->tmrDown_Timer();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 1);
}

TEST_F(GameOverTest, ARestartDuringAPauseStaysPaused) {
    ui().chkPause->setChecked(true);
    playToTheEnd();
    EXPECT_EQ(againQuestions, 1);
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(ui().fraControl->isHidden());
}

}  // namespace
}  // namespace zelmora::testing
