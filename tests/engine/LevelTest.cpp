#include "GameFixture.h"

namespace zelmora {
namespace {

class LevelTest : public GameFixture {
  protected:
    // Removes `rows` full rows at the bottom through the well's own row removal.
    int16_t removeRows(int rows) {
        for (int r = 0; r < rows; ++r) fillRow(30 - r);
        return position.deleteLines();
    }
};

TEST_F(LevelTest, TheRemainingRowsShowAsDigitsAndTheNinthRaisesTheLevel) {
    position.lngScore(12345);
    const char* remain[] = {"12345678", "1234567", "123456", "12345", "1234", "123", "12", "1"};
    for (const char* expected : remain) {
        removeRows(1);
        EXPECT_EQ(view.caption(Label::Remain), expected);
    }
    EXPECT_EQ(game.intLevel(), 0);
    EXPECT_TRUE(view.statistics.empty());
    removeRows(1);
    EXPECT_EQ(view.caption(Label::Remain), "123456789");
    EXPECT_EQ(game.intLevel(), 1);
    EXPECT_EQ(game.intSpeed(), 15);
    EXPECT_EQ(game.intLines(), 0);
    EXPECT_EQ(view.caption(Label::Level), "Level # 1");
    EXPECT_EQ(view.statistics, (std::vector<std::string>{"...Level # 1", "...Score : 1234"}));
    EXPECT_TRUE(events.levelFlashing);
}

TEST_F(LevelTest, TheNinthRowOfEveryLevelRaisesItUpToLevel10) {
    for (int16_t level = 0; level <= 10; ++level) {
        view = FakeGameView{};
        events = FakeGameEvents{};
        position.intLevel(level);
        position.intSpeed(static_cast<int16_t>(15 * level));
        position.intLines(8);
        removeRows(1);
        const int16_t expected = std::min<int16_t>(level + 1, 10);
        EXPECT_EQ(game.intLevel(), expected) << level;
        EXPECT_EQ(game.intSpeed(), 15 * expected) << level;
        EXPECT_EQ(view.caption(Label::Level),
                  level < 10 ? "Level # " + std::to_string(expected) : "")
            << level;
        EXPECT_EQ(events.levelFlashing, level < 10) << level;
    }
}

TEST_F(LevelTest, FourRowsSevenIntoALevelRaiseItAtTheSecondAndCountTheRestTowardTheNext) {
    position.intLines(7);
    EXPECT_EQ(removeRows(4), 4);
    EXPECT_EQ(game.intLevel(), 1);
    EXPECT_EQ(game.intLines(), 2);
    EXPECT_EQ(view.caption(Label::Remain), "1234567");
    EXPECT_EQ(view.statistics.size(), 2u);
}

TEST_F(LevelTest, AtLevel10TheLevelStaysAndTheDigitsRunOut) {
    position.intSpeed(150);
    position.intLevel(10);
    position.intLines(8);
    removeRows(1);
    EXPECT_EQ(view.caption(Label::Remain), "123456789");
    for (int r = 0; r < 5; ++r) {
        removeRows(1);
        EXPECT_EQ(view.caption(Label::Remain), "");
    }
    EXPECT_EQ(game.intLevel(), 10);
    EXPECT_EQ(game.intSpeed(), 150);
    EXPECT_EQ(game.intLines(), 14);
    EXPECT_TRUE(view.statistics.empty());
}

TEST_F(LevelTest, TheScoreLineOfALevelChangeLeavesOutTheLandingThatCausedIt) {
    fillQueue();
    position.lngScore(5000);  // 500 points before the landing
    position.intLines(8);
    fillRow(30, 10);
    place("0000111100000000", 9, 27);
    position.intTicks(149);
    tickDown();
    EXPECT_EQ(view.statistics[1], "...Score : 500");
    EXPECT_GT(game.lngScore(), 5000 + 2750);
}

TEST_F(LevelTest, TheLevelLabelFlashesTenRandomColoursAndSettlesOnItsLevelsColour) {
    position.intLevel(3);
    events.levelFlashing = true;
    const float draws[] = {0.0f, 0.03f, 0.04f, 0.5f, 0.9f, 0.97f, 0.99f, 0.1f, 0.2f, 0.3f, 0.4f};
    const size_t colours[] = {0, 0, 1, 8, 13, 15, 15, 2, 3, 5, 6};
    for (size_t t = 0; t < 10; ++t) {
        random.script = {draws[t]};
        game.tmrLevel_Timer();
        EXPECT_EQ(view.foreColors[Label::Level], kPalette[colours[t]]) << t;
        EXPECT_TRUE(events.levelFlashing);
    }
    game.tmrLevel_Timer();
    EXPECT_FALSE(events.levelFlashing);
    EXPECT_EQ(view.foreColors[Label::Level], kPalette[4]);
    EXPECT_EQ(game.intLevelFlash(), 0);
}

TEST_F(LevelTest, TheLineBonusLabelBlinksThreeTimesAndEndsYellow) {
    position.intLastLines(3);
    position.blnMigCountLines(true);
    events.lineBonusBlinking = true;
    position.lngCountLinesColor(3, kYellow);
    const Color expected[] = {kBlack, kYellow, kBlack, kYellow, kBlack, kYellow};
    for (Color c : expected) {
        EXPECT_TRUE(events.lineBonusBlinking);
        game.tmrMigCountLines_Timer();
        EXPECT_EQ(view.foreColors[countLinesLabel(3)], c);
    }
    EXPECT_FALSE(events.lineBonusBlinking);
    EXPECT_EQ(game.intFlash(), 0);
    EXPECT_EQ(game.intFlashIndex(), 3);
}

}  // namespace
}  // namespace zelmora
