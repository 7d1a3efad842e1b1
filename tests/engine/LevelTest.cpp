/*
 * Checks how removed rows drive the level and its speed, and how two timers flash the level and
 * blink a line bonus. The row tests preset counters through position, remove full rows and read
 * the game's getters and the fakes' records. The timer tests call the timer methods directly, one
 * call to a step.
 */
#include "GameFixture.h"

namespace zelmora {
namespace {

class LevelTest : public GameFixture {
  protected:
    // Removes `rows` full rows at the bottom through the well's own row removal.
    int16_t removeRows(int rows) {
        // Fills upward from row 30, the lowest of the well: four rows are 30, 29, 28 and 27, all
        // taken by one deleteLines call.
        for (int r = 0; r < rows; ++r) fillRow(30 - r);
        return position.deleteLines();
    }
};

TEST_F(LevelTest, EveryRowReportsTheRowsRemainingAndTheNinthRaisesTheLevel) {
    position.lngScore(12345);
    for (int expected = 8; expected >= 1; --expected) {
        removeRows(1);
        EXPECT_EQ(reports.remaining.back(), expected);
    }
    EXPECT_EQ(game.intLevel(), 0);
    EXPECT_TRUE(reports.levels.empty());
    removeRows(1);
    EXPECT_EQ(reports.remaining.back(), 0);
    EXPECT_EQ(game.intLevel(), 1);
    EXPECT_EQ(game.intSpeed(), 15);
    EXPECT_EQ(game.intLines(), 0);
    EXPECT_EQ(reports.levels, (std::vector<FakeGameReports::Level>{{1, 12345}}));
    EXPECT_EQ(events.levels, std::vector<int16_t>{1});
    EXPECT_TRUE(events.levelFlashing);
}

TEST_F(LevelTest, TheNinthRowOfEveryLevelRaisesItUpToLevel10) {
    for (int16_t level = 0; level <= 10; ++level) {
        // One fixture serves all eleven levels, so the records are emptied first; otherwise
        // levels.size() would also count the changes of earlier passes.
        reports = FakeGameReports{};
        events = FakeGameEvents{};
        position.intLevel(level);
        position.intSpeed(static_cast<int16_t>(15 * level));
        position.intLines(8);
        removeRows(1);
        const int16_t expected = std::min<int16_t>(level + 1, 10);
        EXPECT_EQ(game.intLevel(), expected) << level;
        EXPECT_EQ(game.intSpeed(), 15 * expected) << level;
        EXPECT_EQ(reports.levels.size(), level < 10 ? 1u : 0u) << level;
        if (level < 10) {
            EXPECT_EQ(reports.levels[0].level, expected);
        }
        EXPECT_EQ(events.levelFlashing, level < 10) << level;
    }
}

TEST_F(LevelTest, FourRowsSevenIntoALevelRaiseItAtTheSecondAndCountTheRestTowardTheNext) {
    position.intLines(7);
    EXPECT_EQ(removeRows(4), 4);
    EXPECT_EQ(game.intLevel(), 1);
    EXPECT_EQ(game.intLines(), 2);
    // The count goes from 7 to 8, then to 9, where it restarts at 0, then to 1 and 2. Each report
    // is 9 less the count reached.
    EXPECT_EQ(reports.remaining, (std::vector<int>{1, 0, 8, 7}));
    EXPECT_EQ(reports.levels.size(), 1u);
}

TEST_F(LevelTest, AtLevel10TheLevelStaysAndTheDigitsRunOut) {
    position.intSpeed(150);
    position.intLevel(10);
    position.intLines(8);
    removeRows(1);
    EXPECT_EQ(reports.remaining.back(), 0);
    for (int r = 0; r < 5; ++r) {
        removeRows(1);
        EXPECT_EQ(reports.remaining.back(), -1 - r);
    }
    EXPECT_EQ(game.intLevel(), 10);
    EXPECT_EQ(game.intSpeed(), 150);
    // With no level change to reset it, the count is 8 plus the six rows removed, and 9 - 14 is
    // the -5 reported last.
    EXPECT_EQ(game.intLines(), 14);
    EXPECT_TRUE(reports.levels.empty());
}

TEST_F(LevelTest, TheScoreLineOfALevelChangeLeavesOutTheLandingThatCausedIt) {
    fillQueue();
    position.lngScore(5000);  // 500 points before the landing
    position.intLines(8);
    fillRow(30, 10);
    place("0000111100000000", 9, 27);
    // At speed 0 a fall comes on the 150th tick, so a single tick now lands the bar. It stands in
    // column 10, rows 27 to 30, and closes the gap in row 30.
    position.intTicks(149);
    tickDown();
    ASSERT_EQ(reports.levels.size(), 1u);
    EXPECT_EQ(reports.levels[0].score, 5000);
    // One row earns 750 + 2000 = 2750; the time and cell bonus of the same landing lifts the score
    // above that.
    EXPECT_GT(game.lngScore(), 5000 + 2750);
}

TEST_F(LevelTest, TheLevelFlashesTenRandomColoursAndSettlesOnItsLevel) {
    position.intLevel(3);
    events.levelFlashing = true;
    const float draws[] = {0.0f, 0.03f, 0.04f, 0.5f, 0.9f, 0.97f, 0.99f, 0.1f, 0.2f, 0.3f, 0.4f};
    // Each colour is 15 times the draw, rounded to the nearest: 0.03 gives 0.45 and so 0, 0.04
    // gives 0.6 and so 1. As a float 0.9 is slightly smaller, so its product stays under 13.5 and
    // gives 13.
    const int colours[] = {0, 0, 1, 8, 13, 15, 15, 2, 3, 5, 6};
    for (size_t t = 0; t < 10; ++t) {
        random.script = {draws[t]};
        game.tmrLevel_Timer();
        EXPECT_EQ(reports.flashes.back(), colours[t]) << t;
        EXPECT_TRUE(events.levelFlashing);
    }
    EXPECT_TRUE(reports.settled.empty());
    random.script = {draws[10]};
    game.tmrLevel_Timer();
    EXPECT_TRUE(random.script.empty()) << "the eleventh tick draws too";
    EXPECT_FALSE(events.levelFlashing);
    EXPECT_EQ(reports.settled, std::vector<int16_t>{3});
    EXPECT_EQ(reports.order.back(), "levelFlashSettled") << "after the eleventh draw";
    EXPECT_EQ(game.intLevelFlash(), 0);
}

TEST_F(LevelTest, TheLineBonusBlinksThreeTimesAndEndsLit) {
    position.intLastLines(3);
    position.blnMigCountLines(true);
    events.lineBonusBlinking = true;
    position.lineBonusDark(3, false);
    using Blink = FakeGameReports::Blink;
    for (bool dark : {true, false, true, false, true}) {
        EXPECT_TRUE(events.lineBonusBlinking);
        game.tmrMigCountLines_Timer();
        EXPECT_EQ(reports.blinks.back(), (Blink{3, dark}));
        EXPECT_EQ(game.lineBonusDark()[3], dark);
    }
    // The sixth step lights it and ends lit.
    reports.blinks.clear();
    game.tmrMigCountLines_Timer();
    EXPECT_EQ(reports.blinks, (std::vector<Blink>{{3, false}, {3, false}}));
    EXPECT_FALSE(events.lineBonusBlinking);
    EXPECT_EQ(game.intFlash(), 0);
    EXPECT_EQ(game.intFlashIndex(), 3);
}

}  // namespace
}  // namespace zelmora
