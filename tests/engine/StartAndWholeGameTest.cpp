#include <algorithm>
#include <numeric>

#include "GameFixture.h"

namespace zelmora {
namespace {

using StartTest = GameFixture;

TEST_F(StartTest, TheStartRunsItsStepsInOrderAndLeavesAFreshGame) {
    position.lngScore(0);
    position.wellCell(10, 10);
    position.at(3, 20);
    // The program's steps come between the rules' own, in this order; the records are read
    // before the last step, so the new game is drawn only after them.
    struct Recorded final : StartSteps {
        explicit Recorded(FakeGameReports& v) : reports(v) {}
        void wellEmptied() override { reports.calls.push_back("wellEmptied"); }
        void colorsDrawn() override { reports.calls.push_back("colorsDrawn"); }
        bool paused() const override { return false; }
        void countersReset() override { reports.calls.push_back("countersReset"); }
        void figuresDealt() override { reports.calls.push_back("figuresDealt"); }
        FakeGameReports& reports;
    } steps(reports);
    game.Start(steps);
    EXPECT_EQ(reports.calls, (std::vector<std::string>{
                                 "wellEmptied", "colorsDrawn", "countersReset", "figuresDealt",
                                 "drawWell", "drawFigure", "drawGrid", "drawNextFigure"}));
    EXPECT_EQ(game.Array_C(), Game::Well{});
    EXPECT_EQ(game.bytX(), 9);
    EXPECT_EQ(game.bytY(), 0);
    // What the start reports, in its order: the cleared well and level, the pad's colour, the
    // pause, the reset score, the first deal, and the started game once it is drawn.
    std::vector<std::string> startReports;
    for (const std::string& r : reports.order)
        if (r != "zelmoraComesNext") startReports.push_back(r);
    EXPECT_EQ(startReports,
              (std::vector<std::string>{"gameCleared", "padColorDrawn", "gamePaused", "scoreReset",
                                        "firstFiguresDealt", "gameStarted"}));
    EXPECT_EQ(reports.pauses, std::vector<bool>{false});
    EXPECT_EQ(reports.padColors, std::vector<Color>{game.lngButtonColor()});
    EXPECT_TRUE(events.gravity);
    EXPECT_TRUE(game.blnGame());
    EXPECT_TRUE(reports.dropAllowed());

    // Five fresh figures; the falling and the next one loaded from slots 1 and 2.
    int cells = 0;
    for (size_t i = 1; i <= 5; ++i) {
        ASSERT_EQ(game.Queue()[i].strFIG.size(), 16u);
        if (i <= 2)
            cells += static_cast<int>(
                std::count(game.Queue()[i].strFIG.begin(), game.Queue()[i].strFIG.end(), '1'));
    }
    FigureGrid falling{}, next{};
    const int16_t loadedCells = game.intCells();
    game.Initialize_Array_For_Plonix(falling, game.Queue()[1].strFIG);
    game.Initialize_Array_For_Plonix(next, game.Queue()[2].strFIG);
    EXPECT_EQ(game.Array_Figure(), falling);
    EXPECT_EQ(game.Array_Next(), next);
    EXPECT_EQ(loadedCells, cells);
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
        startGame(game);
        EXPECT_EQ(game.lngButtonColor(), c.buttonColor);
        EXPECT_EQ(reports.padColors.back(), c.buttonColor);
        EXPECT_EQ(game.lngCircleColor(), c.circleColor);
    }
}

TEST_F(StartTest, AStartWhilePausedWaitsForThePauseToEnd) {
    startGame(game, true);
    EXPECT_FALSE(events.gravity);
    EXPECT_EQ(reports.pauses, std::vector<bool>{true});
    EXPECT_TRUE(game.blnGame()) << "the arrow keys act at every start";
}

TEST_F(StartTest, ANoticeFromTheLastGameIsTakenDownWhenTheNextFigureIsOrdinary) {
    random.script.assign(2000, 0.0f);  // k = 0 and never a Zelmora figure
    startGame(game);
    EXPECT_EQ(reports.count("firstFiguresDealt"), 1);
    EXPECT_TRUE(reports.next.empty());
}

// The start takes the last game's notice down (the first figures dealt) before it announces a
// Zelmora figure dealt to come next: the other way round the new notice would go at once.
TEST_F(StartTest, AZelmoraFigureDealtToComeNextIsAnnouncedAfterTheLastNoticeIsTakenDown) {
    stir(1);                     // seconds 0
    random.script.push_back(0);  // the button colour
    random.script.push_back(0);  // the circle colour
    for (size_t i = 1; i <= 5; ++i) {
        if (i == 2)
            scriptZelmoraDeal("0000000000000011", 0.25f);
        else
            scriptOrdinaryDeal(i);
    }
    startGame(game);
    const auto at = [&](const char* report) {
        return std::find(reports.order.begin(), reports.order.end(), report) -
               reports.order.begin();
    };
    ASSERT_EQ(reports.count("zelmoraComesNext"), 1);
    EXPECT_LT(at("firstFiguresDealt"), at("zelmoraComesNext"));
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
        startGame(game);
        for (size_t i = 1; i <= 5; ++i) {
            const bool zelmora = i == zelmoraSlot;
            SCOPED_TRACE("Zelmora figure in slot " + std::to_string(zelmoraSlot) + ", slot " +
                         std::to_string(i));
            EXPECT_EQ(game.Queue()[i].strFIG, zelmora ? "0000000000000011" : kPatterns[i]);
            EXPECT_EQ(game.Queue()[i].lngBonus, zelmora ? 35000 : 0);
            EXPECT_EQ(game.Queue()[i].blnZelmora, zelmora);
        }
    }
}

TEST_F(StartTest, ARestartedGameIsTheSameAsAFreshOneInEveryCounterAndReport) {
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
    startGame(game);
    events.gravity = true;
    position.intLines(8);
    position.intFigures(40);
    position.slot(1, FigureSlot{std::string(kPatterns[2]), 41234, true});
    position.slot(3, FigureSlot{"1100000000000001", 35000, true});
    for (int y = 27; y <= 30; ++y) position.fullRow(y, 10);
    place(kPatterns[2], 9, 20);  // the bar in column 10
    game.Press_Down();
    while (game.intFigures() == 40) tickDown();
    ASSERT_EQ(game.intLevel(), 1);
    ASSERT_EQ(game.lngSumBonus(), 41234);
    ASSERT_FALSE(reports.next.empty());
    ASSERT_EQ(reports.rows.back().n, 4);

    for (int x = 4; x <= 18; ++x) position.wellCell(x, 4);  // under every new figure
    game.Press_Down();
    for (int t = 0; game.tmrDown_Timer() != TickOutcome::GameOver; ++t)
        ASSERT_LT(t, 100'000) << "no game over";
    // From here on, what the restart reports is what a fresh start reports.
    reports = FakeGameReports{};
    random.script = start;
    restartGame(game);

    GameRig fresh;
    fresh.random.script = start;
    startGame(fresh.game);

    // Both as they stand after the start and after their first tick.
    expectSameGame(game, reports, events, fresh.game, fresh.reports, fresh.events);
    EXPECT_EQ(game.tmrDown_Timer(), fresh.game.tmrDown_Timer());
    expectSameGame(game, reports, events, fresh.game, fresh.reports, fresh.events);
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
        else if (move < 24 && game.blnDownEnabled())
            game.Press_Down();
    }

  private:
    unsigned state_ = 7;
};

TEST_F(StartTest, AScriptedPlayerPlaysAWholeGameToGameOverWithTheScoreAndLevelAccountedFor) {
    int tick = 0;
    startGame(game);
    ScriptedPlayer player;
    ScoreLedger ledger;
    TickOutcome outcome = TickOutcome::Nothing;
    while (outcome != TickOutcome::GameOver && tick < 2'000'000) {
        if (tick > 0 && tick % 64 == 0) clock.advance();  // 64 ticks a second
        player.act(game, tick);
        ledger.beforeTick(game);
        outcome = game.tmrDown_Timer();
        ++tick;
        ledger.afterTick(game);
        ASSERT_NO_FATAL_FAILURE(assertConsistentGame(game, ledger, outcome, tick));
    }
    ASSERT_EQ(outcome, TickOutcome::GameOver);
    EXPECT_EQ(game.lngResult(), tenthsToPoints(ledger.score));
    EXPECT_GT(game.intFigures(), 10);
    EXPECT_EQ(reports.landings.back().figure, game.intFigures());

    // A restart plays on from a fresh well.
    restartGame(game);
    EXPECT_EQ(game.lngScore(), 0);
    EXPECT_FALSE(game.finishing());
    const int16_t y = game.bytY();
    tickDown(150);
    EXPECT_EQ(game.bytY(), y + 1);
}

}  // namespace
}  // namespace zelmora
