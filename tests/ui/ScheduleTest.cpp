#include <string>

#include "MainWindowFixture.h"
#include "engine/Figures.h"

namespace zelmora::testing {
namespace {

// The controller keeps the schedule: what the game reports starts and stops the window's timers,
// which here tick only when a test delivers a tick.
class ScheduleTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        ui().tmrDown->setEnabled(false);
    }
    // A bar dropped into the one gap of the floor row: the ninth row of level 0 goes.
    void landTheNinthRow() {
        position().intLines(8).fullRow(30, 10).figure(kPatterns[2]).at(9, 20).blnDrop(true);
        const int16_t figures = game().intFigures();
        for (int t = 0; t < 400 && game().intFigures() == figures; ++t) controller->tmrDown_Timer();
        ASSERT_EQ(game().intLevel(), 1);
    }
};

TEST_F(ScheduleTest, TheLevelFlashAndTheLineBonusBlinkRunTheirTimersUntilTheyAreDone) {
    ASSERT_FALSE(ui().tmrLevel->isEnabled());
    ASSERT_FALSE(ui().tmrMigCountLines->isEnabled());
    ASSERT_NO_FATAL_FAILURE(landTheNinthRow());
    const struct {
        const char* name;
        GameTimer* timer;
        int ticks;  // until the last, which stops it
    } cases[] = {{"tmrLevel", ui().tmrLevel, 11}, {"tmrMigCountLines", ui().tmrMigCountLines, 6}};
    for (const auto& c : cases) {
        for (int t = 0; t < c.ticks; ++t) {
            EXPECT_TRUE(c.timer->isEnabled()) << c.name << " before tick " << t;
            emit c.timer->tick();
        }
        EXPECT_FALSE(c.timer->isEnabled()) << c.name;
    }
}

TEST_F(ScheduleTest, ThePauseStopsTheGravityAndTheEndOfThePauseStartsIt) {
    ui().tmrDown->setEnabled(true);
    window->togglePause();
    ASSERT_TRUE(window->paused());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    window->togglePause();
    ASSERT_FALSE(window->paused());
    EXPECT_TRUE(ui().tmrDown->isEnabled());
}

TEST_F(ScheduleTest, TheGameOverStopsTheGravityBeforeTheQuestions) {
    bool gravityAtTheQuestion = true;
    duringGameOverQuestion = [&] { gravityAtTheQuestion = ui().tmrDown->isEnabled(); };
    playAgain = false;
    ui().tmrDown->setEnabled(true);
    for (int x = 4; x <= 17; ++x)
        for (int y = 1; y <= 30; ++y) position().wellCell(x, y);
    position().blnDrop(true);
    for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
    ASSERT_EQ(againQuestions, 1);
    EXPECT_FALSE(gravityAtTheQuestion);
}

}  // namespace
}  // namespace zelmora::testing
