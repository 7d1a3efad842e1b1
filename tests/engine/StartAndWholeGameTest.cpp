#include <numeric>

#include "GameFixture.h"

namespace zelmora {
namespace {

using StartTest = GameFixture;

TEST_F(StartTest, TheStartRunsItsStepsInOrderAndLeavesAFreshGame) {
    game.lngScore = 0;
    game.Array_C[10][10] = true;
    game.bytX = 3;
    game.bytY = 20;
    game.Start_Game();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{
                  "enterProgramFolder", "rememberMenuColor", "stopDemo", "setBackBlack",
                  "layoutWindow", "placePauseLabel", "loadRecords", "drawWell", "drawFigure",
                  "drawGrid", "drawNextFigure", "restoreWindows", "drawFuture", "loadSounds"}));
    EXPECT_EQ(game.Array_C, Game::Well{});
    EXPECT_EQ(game.bytX, 9);
    EXPECT_EQ(game.bytY, 0);
    EXPECT_EQ(view.caption(Label::Score), "---");
    EXPECT_EQ(view.foreColors[Label::Score], kYellow);
    EXPECT_EQ(view.caption(Label::Level), "Level # 0");
    EXPECT_EQ(view.foreColors[Label::Level], kPalette[1]);
    EXPECT_EQ(view.caption(Label::Remain), "");
    EXPECT_TRUE(view.visible[Label::NextPlace]);
    EXPECT_TRUE(view.timerEnabled(Timer::Down));
    EXPECT_TRUE(view.controlPadVisible);
    EXPECT_TRUE(game.blnGame);
    EXPECT_TRUE(view.dropEnabled);

    // Five fresh figures; the falling and the next one loaded from slots 1 and 2.
    int cells = 0;
    for (size_t i = 1; i <= 5; ++i) {
        ASSERT_EQ(game.Queue[i].strFIG.size(), 16u);
        if (i <= 2)
            cells += static_cast<int>(
                std::count(game.Queue[i].strFIG.begin(), game.Queue[i].strFIG.end(), '1'));
    }
    FigureGrid falling{}, next{};
    int16_t ignored = 0;
    std::swap(ignored, game.intCells);
    game.Initialize_Array_For_Plonix(falling, game.Queue[1].strFIG);
    game.Initialize_Array_For_Plonix(next, game.Queue[2].strFIG);
    EXPECT_EQ(game.Array_Figure, falling);
    EXPECT_EQ(game.Array_Next, next);
    EXPECT_EQ(ignored, cells);
}

TEST_F(StartTest, TheClockStirsTheGeneratorBeforeTheButtonAndCircleColoursAreDrawn) {
    const struct {
        int seconds;
        float button, circle;
        Color buttonColor, circleColor;
    } cases[] = {
        {0, 0.0f, 0.0f, kPalette[1], kPalette[0]},
        {0, 0.99f, 0.99f, kPalette[15], kPalette[15]},
        {59, 0.5f, 0.5f, kPalette[8], kPalette[8]},
    };
    for (const auto& c : cases) {
        clock.second = c.seconds;
        random.script.assign(static_cast<size_t>(2 * c.seconds + 1), 0.0f);
        random.script.push_back(c.button);
        random.script.push_back(c.circle);
        game.Start_Game();
        EXPECT_EQ(game.lngButtonColor, c.buttonColor);
        for (Button b : {Button::Down, Button::Left, Button::Right, Button::Rotate})
            EXPECT_EQ(view.buttonColors[b], c.buttonColor);
        EXPECT_EQ(view.circleColor, c.circleColor);
    }
}

TEST_F(StartTest, AStartWhilePausedWaitsForThePauseToEnd) {
    view.isPaused = true;
    game.Start_Game();
    EXPECT_FALSE(view.timerEnabled(Timer::Down));
    EXPECT_FALSE(view.controlPadVisible);
}

TEST_F(StartTest, ANoticeFromTheLastGameIsTakenDownWhenTheNextFigureIsOrdinary) {
    view.visible[Label::Firma] = true;
    random.script.assign(2000, 0.0f);  // k = 0 and never a Zelmora figure
    game.Start_Game();
    EXPECT_FALSE(view.visible[Label::Firma]);
}

TEST_F(StartTest, EachOfTheFiveFirstDealsKeepsItsOwnBonusAndFlagInItsSlot) {
    for (size_t zelmoraSlot = 1; zelmoraSlot <= 5; ++zelmoraSlot) {
        random.script.clear();
        stir(1);                     // seconds 0
        random.script.push_back(0);  // the button colour
        random.script.push_back(0);  // the circle colour
        for (size_t i = 1; i <= 5; ++i) {
            if (i == zelmoraSlot)
                scriptZelmoraDeal("0000000000000011", 0.25f);  // bonus 35000
            else
                scriptOrdinaryDeal(i);
        }
        game.Start_Game();
        for (size_t i = 1; i <= 5; ++i) {
            const bool zelmora = i == zelmoraSlot;
            SCOPED_TRACE("Zelmora figure in slot " + std::to_string(zelmoraSlot) + ", slot " +
                         std::to_string(i));
            EXPECT_EQ(game.Queue[i].strFIG, zelmora ? "0000000000000011" : kPatterns[i]);
            EXPECT_EQ(game.Queue[i].lngBonus, zelmora ? 35000 : 0);
            EXPECT_EQ(game.Queue[i].blnZelmora, zelmora);
        }
    }
}

// What a player can see of a game, and every counter that the next landing or tick reads.
// lngScoreBefore, intLastLines and the flash counters carry over on purpose: each is set again
// before anything reads it.
void expectSameGame(const Game& restarted, const FakeGameView& restartedView, const Game& fresh,
                    const FakeGameView& freshView) {
#define ZELMORA_EXPECT_SAME(field) EXPECT_EQ(restarted.field, fresh.field) << #field
    ZELMORA_EXPECT_SAME(Array_C);
    ZELMORA_EXPECT_SAME(bytMaxX);
    ZELMORA_EXPECT_SAME(bytMaxY);
    ZELMORA_EXPECT_SAME(bytX);
    ZELMORA_EXPECT_SAME(bytY);
    ZELMORA_EXPECT_SAME(Array_Figure);
    ZELMORA_EXPECT_SAME(Array_Next);
    ZELMORA_EXPECT_SAME(intCells);
    for (size_t i = 1; i <= 5; ++i) {
        ZELMORA_EXPECT_SAME(Queue[i].strFIG);
        ZELMORA_EXPECT_SAME(Queue[i].lngBonus);
        ZELMORA_EXPECT_SAME(Queue[i].blnZelmora);
    }
    ZELMORA_EXPECT_SAME(lngNewBonus);
    ZELMORA_EXPECT_SAME(blnNewZelmora);
    ZELMORA_EXPECT_SAME(ColorFigura);
    ZELMORA_EXPECT_SAME(intTicks);
    ZELMORA_EXPECT_SAME(intSpeed);
    ZELMORA_EXPECT_SAME(blnDrop);
    ZELMORA_EXPECT_SAME(intTime);
    ZELMORA_EXPECT_SAME(lngScore);
    ZELMORA_EXPECT_SAME(lngSumBonus);
    ZELMORA_EXPECT_SAME(lngTotalTime);
    ZELMORA_EXPECT_SAME(lngCountLines);
    ZELMORA_EXPECT_SAME(intFigures);
    ZELMORA_EXPECT_SAME(blnGame);
    ZELMORA_EXPECT_SAME(blnDownEnabled);
    ZELMORA_EXPECT_SAME(lngButtonColor);
    ZELMORA_EXPECT_SAME(intLines);
    ZELMORA_EXPECT_SAME(intLevel);
    ZELMORA_EXPECT_SAME(finishing());
#undef ZELMORA_EXPECT_SAME

    // A label shows its caption in its colour while it is visible.
    const auto shown = [](const FakeGameView& v, Label label) {
        const auto it = v.visible.find(label);
        return it == v.visible.end() || it->second;
    };
    for (int l = static_cast<int>(Label::Score); l <= static_cast<int>(Label::CountLines4); ++l) {
        const Label label = static_cast<Label>(l);
        SCOPED_TRACE("label " + std::to_string(l));
        EXPECT_EQ(shown(restartedView, label), shown(freshView, label));
        if (!shown(freshView, label)) continue;
        EXPECT_EQ(restartedView.caption(label), freshView.caption(label));
        if (!freshView.caption(label).empty()) {
            EXPECT_EQ(restartedView.foreColor(label), freshView.foreColor(label));
        }
    }
    EXPECT_EQ(restartedView.buttonColors, freshView.buttonColors);
    EXPECT_EQ(restartedView.circleColor, freshView.circleColor);
    EXPECT_EQ(restartedView.dropEnabled, freshView.dropEnabled);
    EXPECT_EQ(restartedView.timerEnabled(Timer::Down), freshView.timerEnabled(Timer::Down));
    EXPECT_EQ(restartedView.controlPadVisible, freshView.controlPadVisible);
    EXPECT_EQ(restartedView.statistics, freshView.statistics);
    EXPECT_EQ(restartedView.selectedStatistic, freshView.selectedStatistic);
}

TEST_F(StartTest, ARestartedGameIsTheSameAsAFreshOneInEveryCounterAndCaption) {
    // The draws of a start at 0 seconds: the stirring, the two colours, five deals.
    const auto startDraws = [this] {
        random.script.clear();
        stir(1);
        random.script.push_back(0.3f);
        random.script.push_back(0.6f);
        scriptOrdinaryDeal(1);
        scriptOrdinaryDeal(2);
        scriptOrdinaryDeal(3);
        scriptZelmoraDeal("1000000000000001", 0.5f);
        scriptOrdinaryDeal(5);
        return random.script;
    };
    const std::deque<float> start = startDraws();

    // The last game: a drop that removes four rows and raises the level, with a Zelmora figure
    // landing and the next one announced; then a figure that ends the game.
    random.script = start;
    game.Start_Game();
    view.timers[Timer::Down] = true;
    game.intLines = 8;
    game.intFigures = 40;
    game.Queue[1] = FigureSlot{std::string(kPatterns[2]), 41234, true};
    game.Queue[3] = FigureSlot{"1100000000000001", 35000, true};
    for (int y = 27; y <= 30; ++y)
        for (int x = 4; x <= 18; ++x) game.Array_C[x][y] = x != 10;
    place(kPatterns[2], 9, 20);  // the bar in column 10
    game.Press_Down();
    while (game.intFigures == 40) game.tmrDown_Timer();
    ASSERT_EQ(game.intLevel, 1);
    ASSERT_EQ(game.lngSumBonus, 41234);
    ASSERT_TRUE(view.visible[Label::Firma]);
    ASSERT_NE(view.caption(countLinesLabel(4)), "");

    bool restarted = false;
    view.onFinish = [&](int32_t) {
        game.Prepare_Restart();
        random.script = start;
        game.Start_Game();
        restarted = true;
    };
    for (int x = 4; x <= 18; ++x) game.Array_C[x][4] = true;  // under every new figure
    game.Press_Down();
    while (!restarted) game.tmrDown_Timer();

    FakeGameView freshView;
    ScriptedRandom freshRandom;
    freshRandom.script = start;
    Game fresh{freshView, freshRandom, clock};
    fresh.Start_Game();

    // Both as they stand after the start and after their first tick.
    expectSameGame(game, view, fresh, freshView);
    game.tmrDown_Timer();
    fresh.tmrDown_Timer();
    expectSameGame(game, view, fresh, freshView);
}

// A deterministic player: a few moves between ticks, drops now and then.
class ScriptedPlayer {
  public:
    void act(Game& game, int tick) {
        state_ = state_ * 1103515245u + 12345u;
        const unsigned move = (state_ >> 16) % 40;
        if (tick % 8 != 0) return;
        if (move < 8)
            game.Press_Left_Right(0);
        else if (move < 16)
            game.Press_Left_Right(2);
        else if (move < 22)
            game.Press_Rotate();
        else if (move < 24 && game.blnDownEnabled)
            game.Press_Down();
    }

  private:
    unsigned state_ = 7;
};

TEST_F(StartTest, AScriptedPlayerPlaysAWholeGameToGameOverWithTheScoreAndLevelAccountedFor) {
    int tick = 0;
    view.onFinish = [&](int32_t) {};
    game.Start_Game();
    ScriptedPlayer player;
    ScoreLedger ledger;
    while (view.finishedGames.empty() && tick < 2'000'000) {
        clock.second = (tick / 64) % 60;
        player.act(game, tick);
        ledger.beforeTick(game);
        game.tmrDown_Timer();
        ++tick;
        ledger.afterTick(game);
        ASSERT_EQ(game.lngScore, ledger.score) << "tick " << tick;
        ASSERT_EQ(game.intLevel, std::min(ledger.rows / 9, 10));
        ASSERT_EQ(game.intSpeed, 15 * game.intLevel);
        for (auto [x, y] : figureCells()) {
            ASSERT_GE(x, 4);
            ASSERT_LE(x, 18);
            ASSERT_GE(y, 0);
            ASSERT_LE(y, 30);
        }
        for (int y = 0; y <= 34; ++y)
            for (int x = 0; x <= 22; ++x)
                if (x < 4 || x > 18 || y > 30) {
                    ASSERT_FALSE(game.Array_C[x][y]) << x << "," << y;
                }
    }
    ASSERT_EQ(view.finishedGames.size(), 1u);
    EXPECT_EQ(view.finishedGames[0], tenthsToPoints(ledger.score));
    EXPECT_GT(game.intFigures, 10);
    EXPECT_EQ(view.statistics[static_cast<size_t>(view.selectedStatistic)].rfind(
                  numberText(game.intFigures) + ". +", 0),
              0u);

    // A restart plays on from a fresh well.
    game.Prepare_Restart();
    game.Start_Game();
    EXPECT_EQ(game.lngScore, 0);
    EXPECT_FALSE(game.finishing());
    const int16_t y = game.bytY;
    for (int t = 0; t < 150; ++t) game.tmrDown_Timer();
    EXPECT_EQ(game.bytY, y + 1);
}

}  // namespace
}  // namespace zelmora
