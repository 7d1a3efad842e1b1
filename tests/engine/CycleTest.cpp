#include "GameFixture.h"

namespace zelmora {
namespace {

constexpr std::string_view kBar = "0000111100000000";  // box column 1, rows 0..3

// A game under way: an empty well, the queue of the ordinary patterns, the tick running. Each
// test starts from one, and so does each row of a table whose rows stand alone.
class CycleRig : public GameRig {
  public:
    CycleRig() {
        fillQueue();
        events.gravity = true;
    }
    // The bar stands in column 10 with its lowest cell on row 30: the next fall step lands it.
    void barOnTheFloor() { place(kBar, 9, 27); }
    TickOutcome landNow() {
        position.intTicks(static_cast<int16_t>(149 - game.intSpeed()));
        return game.tmrDown_Timer();
    }
};

class CycleTest : public ::testing::Test, public CycleRig {};

TEST(CycleCases, TheFigureFallsOneRowEvery150MinusSpeedTicks) {
    for (int16_t speed : {0, 15, 135, 150}) {
        CycleRig r;
        r.position.intSpeed(speed);
        r.place(kBar, 9, 0);
        const int threshold = 150 - speed;
        r.tickDown(threshold - 1);
        EXPECT_EQ(r.game.bytY(), 0) << speed;
        r.tickDown();
        EXPECT_EQ(r.game.bytY(), 1) << speed;
        EXPECT_EQ(r.game.intTicks(), 0);
    }
}

// The caller acts on what the tick reports; the end of a game is the overlap test's below.
TEST(CycleCases, EachTickReportsWhetherTheFigureStayedFellOrLanded) {
    using enum TickOutcome;
    const struct {
        const char* what;
        int y;          // the bar's box row; on 27 it stands on the floor
        int16_t ticks;  // counted before the tick
        bool dropped;
        TickOutcome outcome;
        int yAfter;
        int landed;
    } cases[] = {
        {"a tick that only counts", 0, 0, false, Nothing, 0, 0},
        {"a fall step", 0, 149, false, Fall, 1, 0},
        {"a dropped figure's step", 0, 0, true, Fall, 1, 0},
        {"a landing", 27, 149, false, Landing, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CycleRig r;
        r.place(kBar, 9, c.y);
        r.position.intTicks(c.ticks);
        r.position.blnDrop(c.dropped);
        const int16_t figures = r.game.intFigures();
        EXPECT_EQ(r.game.tmrDown_Timer(), c.outcome);
        EXPECT_EQ(r.game.bytY(), c.yAfter);
        EXPECT_EQ(r.game.intFigures() - figures, c.landed);
    }
}

TEST_F(CycleTest, TheFallStepPaintsTheFigureBeforeItMoves) {
    place(kBar, 9, 0);
    position.intTicks(149);
    tickDown();
    EXPECT_EQ(view.calls, std::vector<std::string>{"drawFigure"});
    EXPECT_EQ(game.bytY(), 1);
}

TEST_F(CycleTest, ADroppedFigureFallsEveryTickWithItsTimeBonusFrozen) {
    place(kBar, 9, 0);
    position.intTime(40);
    game.Press_Down();
    for (int t = 1; t <= 5; ++t) {
        tickDown();
        EXPECT_EQ(game.bytY(), t);
    }
    EXPECT_EQ(game.intTime(), 40);
    EXPECT_EQ(view.buttonColors[Button::Down], kBlack);
    EXPECT_FALSE(view.dropEnabled);
    EXPECT_EQ(events.sounds, std::vector<Sound>{Sound::Drop});
}

TEST_F(CycleTest, TheTimeBonusCountsDownTo0AndTheLandingShowsMinus1) {
    place(kBar, 9, 0);
    tickDown(201);
    EXPECT_EQ(view.caption(Label::TimeBonus), "0");
    tickDown(200);
    EXPECT_EQ(view.caption(Label::TimeBonus), "0");
    EXPECT_EQ(game.intTime(), 201);
    place(kBar, 9, 27);
    position.intCells(0);
    landNow();
    EXPECT_EQ(game.lngScore(), 0);  // no time bonus left, no cells
    EXPECT_EQ(view.caption(Label::TimeBonus), "-1");
    tickDown();
    EXPECT_EQ(view.caption(Label::TimeBonus), "200");
}

TEST(CycleCases, ALandingScoresRowsTimeCellsAndTheZelmoraBonus) {
    const struct {
        int rows;
        int32_t zelmora;
        int32_t tenths;          // the landing's whole score
        const char* line;        // its statistics line
        const char* sumCaption;  // lblSumBonus
    } cases[] = {
        {0, 0, 1950 + 32, "1. +198", ""},
        {1, 0, 2750 + 1950 + 32, "1. +473 -> 1 lines", ""},
        {2, 0, 8000 + 1950 + 32, "1. +998 -> 2 lines", ""},
        {3, 0, 22250 + 1950 + 32, "1. +2423 -> 3 lines", ""},
        {4, 0, 50000 + 1950 + 32, "1. +5198 -> 4 lines", ""},
        {1, 41234, 2750 + 1950 + 32 + 41234, "1. +4597 -> 1 lines", "  Zelmora Bonus : 4123"},
    };
    for (const auto& c : cases) {
        CycleRig r;
        r.position.lngBonus(1, c.zelmora);
        for (int row = 0; row < c.rows; ++row) r.fillRow(30 - row, 10);
        r.barOnTheFloor();
        r.position.intTime(5);  // the tick makes it 6: (201 - 6) * 10 = 1950
        r.position.intCells(8);
        r.landNow();

        EXPECT_EQ(r.game.lngScore(), c.tenths) << c.line;
        ASSERT_EQ(r.view.statistics.size(), 1u);
        EXPECT_EQ(r.view.statistics[0], c.line);
        EXPECT_EQ(r.view.selectedStatistic, 0);
        EXPECT_EQ(r.view.caption(Label::Score), numberText(tenthsToPoints(c.tenths)));
        EXPECT_EQ(r.view.caption(Label::SumBonus), c.sumCaption);
        // The standing is updated before the Zelmora bonus is credited.
        ASSERT_EQ(r.events.landings.size(), 1u);
        EXPECT_EQ(r.events.landings[0], tenthsToPoints(c.tenths - c.zelmora));
        std::vector<Sound> sounds{Sound::Down};
        if (c.rows > 0) sounds.push_back(Sound::DelLine);
        EXPECT_EQ(r.events.sounds, sounds);
        EXPECT_EQ(r.events.lineBonusBlinking, c.rows > 0);
        EXPECT_EQ(r.game.intFigures(), 1);
        EXPECT_EQ(r.game.intTime(), 0);
        EXPECT_EQ(r.game.lngTotalTime(), 195);
        EXPECT_EQ(r.view.caption(Label::TotalScore), "195");
    }
}

// A landing's line holds its own points; the running score goes on to the score label.
TEST_F(CycleTest, EachLandingsStatisticsLineShowsThePointsOfThatLandingOnly) {
    const struct {
        int16_t time;  // the tick adds one
        int16_t cells;
        int rows;
        int32_t tenths;  // what the landing earns
    } landings[] = {
        {5, 8, 0, (201 - 6) * 10 + 8 * 4},
        {20, 7, 1, 2750 + (201 - 21) * 10 + 7 * 4},
    };
    int32_t score = 0;
    for (const auto& l : landings) {
        position.emptyWell();
        for (int r = 0; r < l.rows; ++r) fillRow(30 - r, 10);
        barOnTheFloor();
        position.intTime(l.time);
        position.intCells(l.cells);
        landNow();
        score += l.tenths;
    }
    EXPECT_EQ(view.statistics, (std::vector<std::string>{"1. +198", "2. +458 -> 1 lines"}));
    EXPECT_EQ(view.selectedStatistic, 1);
    EXPECT_EQ(game.lngScore(), score);
    EXPECT_EQ(view.caption(Label::Score), "656");
}

TEST_F(CycleTest, TheLineBonusLabelCountsItsKindOfRemoval) {
    position.lngCountLines(2, 2);
    fillRow(30, 10);
    fillRow(29, 10);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(view.caption(countLinesLabel(2)), "2-Lines*3 = 2400");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(view.foreColors[countLinesLabel(i)], kYellow);
    EXPECT_EQ(game.intLastLines(), 2);
}

// The blink of the newest removal starts from yellow whether the last one still runs or is done.
TEST_F(CycleTest, ALandingWithRowsStartsTheBlinkOverFromYellow) {
    const Label one = countLinesLabel(1);
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    ASSERT_TRUE(events.lineBonusBlinking);
    for (int t = 0; t < 3; ++t) game.tmrMigCountLines_Timer();
    ASSERT_EQ(view.foreColors[one], kBlack);
    ASSERT_EQ(game.intFlash(), 3);

    position.emptyWell();
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(game.intFlash(), 0);
    EXPECT_TRUE(events.lineBonusBlinking);
    EXPECT_EQ(view.foreColors[one], kYellow);
    // Six steps from yellow again, ending yellow.
    for (Color c : {kBlack, kYellow, kBlack, kYellow, kBlack, kYellow}) {
        game.tmrMigCountLines_Timer();
        EXPECT_EQ(view.foreColors[one], c);
    }
    EXPECT_FALSE(events.lineBonusBlinking);

    position.emptyWell();
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    EXPECT_TRUE(events.lineBonusBlinking);
    game.tmrMigCountLines_Timer();
    EXPECT_EQ(view.foreColors[one], kBlack);
}

TEST_F(CycleTest, ALandingWithoutRowsLeavesTheLineBonusDisplayAlone) {
    position.blnMigCountLines(true);
    events.lineBonusBlinking = true;
    position.intFlash(3);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(game.intFlash(), 3);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(view.foreColors.contains(countLinesLabel(i)));
}

TEST_F(CycleTest, AfterTheLandingTheQueueMovesOnAndTheNewFigureStartsAtTheTop) {
    position.slot(2, FigureSlot{"1100000000000001", 41234, true});
    const std::string third = game.Queue()[3].strFIG;
    position.blnDrop(true);
    position.blnDownEnabled(false);
    position.lngButtonColor(kPalette[5]);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(game.bytX(), 9);
    EXPECT_EQ(game.bytY(), 0);
    EXPECT_FALSE(game.blnDrop());
    EXPECT_TRUE(game.blnDownEnabled());
    EXPECT_EQ(view.buttonColors[Button::Down], kPalette[5]);
    EXPECT_EQ(game.Queue()[1].strFIG, "1100000000000001");
    EXPECT_EQ(game.Queue()[2].strFIG, third);
    FigureGrid expected{};
    expected[0][0] = expected[0][1] = expected[3][3] = true;
    EXPECT_EQ(game.Array_Figure(), expected);
    // The cells of the new falling and next figures wait for the next landing's cell bonus.
    EXPECT_EQ(game.intCells(), 3 + 4);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"drawFigure", "drawWell", "drawGrid",
                                                    "drawFigure", "drawNextFigure", "drawFuture"}));
}

TEST(CycleCases, TheLandingTakesDownTheNoticeAndAnnouncesTheFigureThatBecomesNext) {
    const struct {
        const char* what;
        FigureSlot third;  // the next figure once the queue has moved on
        bool shown;
        Color colour;
        const char* caption;
        std::vector<std::string> statistics;
    } cases[] = {
        {"ordinary", {std::string(kPatterns[3]), 0, false}, false, kCyan, "", {"1. +3198"}},
        {"Zelmora",
         {"1100000000000001", 41234, true},
         true,
         kRed,
         "Zelmora-фигурка Bonus 4123 у.е.",
         {"...Zelmora", "1. +3198"}},
        {"super",
         {std::string(kSuperPattern), kSuperBonus, true},
         true,
         kBlue,
         "This Is Zelmora Bonus 25000 у.е.",
         {"...SUPER ZELMORA !!!", "1. +3198"}},
    };
    for (const auto& c : cases) {
        CycleRig r;
        // The figure that lands was announced as the next one: its notice is still up.
        r.position.slot(1, FigureSlot{std::string(kBar), 30000, true});
        r.view.visible[Label::Firma] = true;
        r.view.captions[Label::Firma] = "Zelmora-фигурка Bonus 3000 у.е.";
        r.position.ColorFigura(kRed);
        r.position.slot(3, c.third);
        r.barOnTheFloor();
        r.position.intTime(5);
        r.position.intCells(8);
        r.landNow();
        EXPECT_EQ(r.view.visible[Label::Firma], c.shown) << c.what;
        EXPECT_EQ(r.game.ColorFigura(), c.colour) << c.what;
        if (c.shown) {
            EXPECT_EQ(r.view.caption(Label::Firma), c.caption) << c.what;
        }
        std::vector<Sound> sounds{Sound::Down};
        if (c.shown) sounds.push_back(Sound::Zelmora);
        EXPECT_EQ(r.events.sounds, sounds) << c.what;
        // The announcement comes before the landing's line, which holds the landed bonus.
        EXPECT_EQ(r.view.statistics, c.statistics) << c.what;
    }
}

TEST_F(CycleTest, TwoZelmoraFiguresInARowAreEachAnnouncedAndEachCreditedWithItsOwnBonus) {
    fillQueue();
    position.slot(1, FigureSlot{std::string(kBar), 0, false});
    position.slot(2, FigureSlot{std::string(kBar), 30000, true});
    position.slot(3, FigureSlot{std::string(kBar), 41234, true});
    // The first was announced when it became the next figure.
    view.visible[Label::Firma] = true;
    view.captions[Label::Firma] = "Zelmora-фигурка Bonus 3000 у.е.";
    const struct {
        bool shown;
        const char* caption;
        int32_t earned;  // 1982 tenths for time and cells, and the landed figure's bonus
        int32_t sum;
        const char* sumCaption;
    } landings[] = {
        {true, "Zelmora-фигурка Bonus 4123 у.е.", 1982, 0, ""},  // the second becomes next
        {false, "", 1982 + 30000, 30000, "  Zelmora Bonus : 3000"},
        {false, "", 1982 + 41234, 71234, "  Zelmora Bonus : 7123"},
    };
    for (const auto& l : landings) {
        position.emptyWell();
        barOnTheFloor();
        position.intTime(5);
        position.intCells(8);
        events.sounds.clear();
        const int32_t before = game.lngScore();
        landNow();
        EXPECT_EQ(view.visible[Label::Firma], l.shown) << l.sum;
        if (l.shown) {
            EXPECT_EQ(view.caption(Label::Firma), l.caption);
        }
        EXPECT_EQ(events.sounds.back() == Sound::Zelmora, l.shown) << l.sum;
        EXPECT_EQ(game.lngScore() - before, l.earned);
        EXPECT_EQ(game.lngSumBonus(), l.sum);
        EXPECT_EQ(view.caption(Label::SumBonus), l.sumCaption);
    }
}

TEST(CycleCases, TheNewFigureWaitsAWholeFallPeriodBeforeItsFirstStep) {
    const struct {
        int16_t speed;
        bool dropped;
        int16_t ticksBefore;  // on the landing figure's count when it landed
    } cases[] = {{0, false, 149}, {135, false, 14}, {0, true, 3}, {150, false, 0}};
    for (const auto& c : cases) {
        CycleRig r;
        r.position.intSpeed(c.speed);
        r.barOnTheFloor();
        r.position.blnDrop(c.dropped);
        r.position.intTicks(c.ticksBefore);
        const int16_t figures = r.game.intFigures();
        r.tickDown();
        ASSERT_EQ(r.game.intFigures(), figures + 1) << c.speed;
        ASSERT_EQ(r.game.bytY(), 0);
        EXPECT_EQ(r.game.intTicks(), 0);
        const int period = std::max(150 - c.speed, 1);
        r.tickDown(period - 1);
        EXPECT_EQ(r.game.bytY(), 0) << "speed " << c.speed << (c.dropped ? " after a drop" : "");
        r.tickDown();
        EXPECT_EQ(r.game.bytY(), 1) << "speed " << c.speed << (c.dropped ? " after a drop" : "");
    }
}

TEST_F(CycleTest, ANewFigureOverlappingTheWellEndsTheGameOnceAfterTheLandingIsComplete) {
    for (int y = 0; y <= 3; ++y) position.wellCell(10, y);  // where the next bar will appear
    position.strFIG(2, std::string(kBar));
    barOnTheFloor();
    ASSERT_EQ(landNow(), TickOutcome::GameOver);
    // The tick reports the end once the landing is listed and drawn and the tick is stopped.
    EXPECT_FALSE(events.gravity);
    EXPECT_EQ(view.statistics.size(), 1u);
    EXPECT_EQ(view.calls.back(), "drawFuture");
    EXPECT_EQ(game.lngResult(), tenthsToPoints(game.lngScore()));
    EXPECT_EQ(view.caption(Label::Score), numberText(game.lngResult()));
    EXPECT_TRUE(game.finishing());
    // Ticks that still arrive, a fall step's due among them, change nothing and end nothing more.
    const Game over = game;
    const FakeGameView seen = view;
    const FakeGameEvents heard = events;
    for (int t = 0; t < 500; ++t) ASSERT_EQ(game.tmrDown_Timer(), TickOutcome::Nothing) << t;
    expectSameGame(game, view, events, over, seen, heard);
    EXPECT_EQ(view.calls, seen.calls);
    EXPECT_EQ(events.sounds, heard.sounds);
    EXPECT_EQ(events.landings, heard.landings);
    EXPECT_EQ(events.demoDelays, heard.demoDelays);
    EXPECT_EQ(events.switches, heard.switches);
}

TEST_F(CycleTest, AFigureThatCannotFallAtItsFirstStepLandsWhereItWasPlaced) {
    position.wellCell(10, 4);
    place(kBar, 9, 0);
    position.intCells(0);
    tickDown(150);
    EXPECT_TRUE(game.Array_C()[10][0]);
    EXPECT_EQ(game.intFigures(), 1);
    EXPECT_EQ(game.lngScore(), (201 - 150) * 10);  // intCells was 0
}

}  // namespace
}  // namespace zelmora
