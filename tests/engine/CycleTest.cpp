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
    EXPECT_EQ(reports.calls, std::vector<std::string>{"drawFigure"});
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
    EXPECT_EQ(reports.began, std::vector<Move>{Move::Drop});
    EXPECT_FALSE(reports.dropAllowed());
    EXPECT_EQ(events.sounds, std::vector<Sound>{Sound::Drop});
}

TEST_F(CycleTest, TheTimeBonusCountsDownTo0AndTheLandingShowsMinus1) {
    place(kBar, 9, 0);
    tickDown(201);
    EXPECT_EQ(reports.timeBonuses.back().first, 0);
    EXPECT_EQ(reports.timeBonuses.size(), 201u);
    tickDown(200);
    EXPECT_EQ(reports.timeBonuses.size(), 201u) << "the countdown stopped at 0";
    EXPECT_EQ(game.intTime(), 201);
    place(kBar, 9, 27);
    position.intCells(0);
    landNow();
    EXPECT_EQ(game.lngScore(), 0);  // no time bonus left, no cells
    EXPECT_EQ(reports.timeBonuses.back().first, -1);
    tickDown();
    EXPECT_EQ(reports.timeBonuses.back().first, 200);
}

TEST(CycleCases, ALandingScoresRowsTimeCellsAndTheZelmoraBonus) {
    const struct {
        int rows;
        int32_t zelmora;
        int32_t tenths;  // the landing's whole score
    } cases[] = {
        {0, 0, 1950 + 32},         {1, 0, 2750 + 1950 + 32},  {2, 0, 8000 + 1950 + 32},
        {3, 0, 22250 + 1950 + 32}, {4, 0, 50000 + 1950 + 32}, {1, 41234, 2750 + 1950 + 32 + 41234},
    };
    for (const auto& c : cases) {
        CycleRig r;
        r.position.lngBonus(1, c.zelmora);
        for (int row = 0; row < c.rows; ++row) r.fillRow(30 - row, 10);
        r.barOnTheFloor();
        r.position.intTime(5);  // the tick makes it 6: (201 - 6) * 10 = 1950
        r.position.intCells(8);
        r.landNow();

        SCOPED_TRACE(::testing::Message() << c.rows << " rows, bonus " << c.zelmora);
        EXPECT_EQ(r.game.lngScore(), c.tenths);
        using Landing = FakeGameReports::Landing;
        EXPECT_EQ(r.reports.landings, (std::vector<Landing>{{1, c.tenths, int16_t(c.rows)}}));
        EXPECT_EQ(r.reports.scores, std::vector<int32_t>{c.tenths});
        EXPECT_EQ(r.reports.sums, std::vector<int32_t>{c.zelmora});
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
        // The landing closes its time bonus (200 - intTime) with the total.
        EXPECT_EQ(r.reports.timeBonuses.back(), std::make_pair(int16_t{194}, int32_t{195}));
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
    using Landing = FakeGameReports::Landing;
    EXPECT_EQ(reports.landings,
              (std::vector<Landing>{{1, landings[0].tenths, 0}, {2, landings[1].tenths, 1}}));
    EXPECT_EQ(game.lngScore(), score);
    EXPECT_EQ(reports.scores, (std::vector<int32_t>{landings[0].tenths, score}));
}

TEST_F(CycleTest, TheLineBonusLabelCountsItsKindOfRemoval) {
    position.lngCountLines(2, 2);
    fillRow(30, 10);
    fillRow(29, 10);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(reports.rows, (std::vector<FakeGameReports::Rows>{{2, 3, 8000}}));
    EXPECT_EQ(game.lineBonusDark(), (std::array<bool, 5>{}));
    EXPECT_EQ(game.intLastLines(), 2);
}

// The blink of the newest removal starts from yellow whether the last one still runs or is done.
TEST_F(CycleTest, ALandingWithRowsStartsTheBlinkOverFromYellow) {
    using Blink = FakeGameReports::Blink;
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    ASSERT_TRUE(events.lineBonusBlinking);
    for (int t = 0; t < 3; ++t) game.tmrMigCountLines_Timer();
    ASSERT_EQ(reports.blinks.back(), (Blink{1, true}));
    ASSERT_EQ(game.intFlash(), 3);

    position.emptyWell();
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(game.intFlash(), 0);
    EXPECT_TRUE(events.lineBonusBlinking);
    EXPECT_EQ(reports.rows.size(), 2u) << "the rows scored light all four labels";
    EXPECT_FALSE(game.lineBonusDark()[1]);
    // Six steps from lit again, ending lit.
    for (bool dark : {true, false, true, false, true, false}) {
        reports.blinks.clear();
        game.tmrMigCountLines_Timer();
        EXPECT_EQ(reports.blinks.back(), (Blink{1, dark}));
    }
    EXPECT_FALSE(events.lineBonusBlinking);

    position.emptyWell();
    fillRow(30, 10);
    barOnTheFloor();
    landNow();
    EXPECT_TRUE(events.lineBonusBlinking);
    game.tmrMigCountLines_Timer();
    EXPECT_EQ(reports.blinks.back(), (Blink{1, true}));
}

TEST_F(CycleTest, ALandingWithoutRowsLeavesTheLineBonusDisplayAlone) {
    position.blnMigCountLines(true);
    events.lineBonusBlinking = true;
    position.intFlash(3);
    barOnTheFloor();
    landNow();
    EXPECT_EQ(game.intFlash(), 3);
    EXPECT_TRUE(reports.rows.empty());
    EXPECT_TRUE(reports.blinks.empty());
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
    EXPECT_EQ(reports.fixed, std::vector<Color>{kPalette[5]});
    EXPECT_TRUE(reports.dropAllowed());
    EXPECT_EQ(game.Queue()[1].strFIG, "1100000000000001");
    EXPECT_EQ(game.Queue()[2].strFIG, third);
    FigureGrid expected{};
    expected[0][0] = expected[0][1] = expected[3][3] = true;
    EXPECT_EQ(game.Array_Figure(), expected);
    // The cells of the new falling and next figures wait for the next landing's cell bonus.
    EXPECT_EQ(game.intCells(), 3 + 4);
    EXPECT_EQ(reports.calls,
              (std::vector<std::string>{"drawFigure", "drawWell", "drawGrid", "drawFigure",
                                        "drawNextFigure", "drawFuture"}));
}

TEST(CycleCases, TheLandingTakesDownTheNoticeAndAnnouncesTheFigureThatBecomesNext) {
    const struct {
        const char* what;
        FigureSlot third;  // the next figure once the queue has moved on
        bool shown;
        Color colour;
        std::vector<FakeGameReports::Next> next;
    } cases[] = {
        {"ordinary", {std::string(kPatterns[3]), 0, false}, false, kCyan, {}},
        {"Zelmora", {"1100000000000001", 41234, true}, true, kRed, {{false, 41234}}},
        {"super",
         {std::string(kSuperPattern), kSuperBonus, true},
         true,
         kBlue,
         {{true, kSuperBonus}}},
    };
    for (const auto& c : cases) {
        CycleRig r;
        // The figure that lands was announced as the next one: its notice is still up.
        r.position.slot(1, FigureSlot{std::string(kBar), 30000, true});
        r.position.ColorFigura(kRed);
        r.position.slot(3, c.third);
        r.barOnTheFloor();
        r.position.intTime(5);
        r.position.intCells(8);
        r.landNow();
        EXPECT_EQ(r.game.ColorFigura(), c.colour) << c.what;
        EXPECT_EQ(r.reports.next, c.next) << c.what;
        std::vector<Sound> sounds{Sound::Down};
        if (c.shown) sounds.push_back(Sound::Zelmora);
        EXPECT_EQ(r.events.sounds, sounds) << c.what;
        // The landed figure's notice comes down with its fixing; the announcement comes before
        // the landing's points, which hold the landed bonus.
        const auto at = [&](const char* report) {
            return std::find(r.reports.order.begin(), r.reports.order.end(), report) -
                   r.reports.order.begin();
        };
        EXPECT_LT(at("figureFixed"), at("landingScored"));
        if (c.shown) {
            EXPECT_LT(at("figureFixed"), at("zelmoraComesNext"));
            EXPECT_LT(at("zelmoraComesNext"), at("landingScored"));
        }
        ASSERT_EQ(r.reports.landings.size(), 1u);
        EXPECT_EQ(r.reports.landings[0].points, 31982) << c.what;
    }
}

TEST_F(CycleTest, TwoZelmoraFiguresInARowAreEachAnnouncedAndEachCreditedWithItsOwnBonus) {
    fillQueue();
    position.slot(1, FigureSlot{std::string(kBar), 0, false});
    position.slot(2, FigureSlot{std::string(kBar), 30000, true});
    position.slot(3, FigureSlot{std::string(kBar), 41234, true});
    // The first was announced when it became the next figure.
    const struct {
        bool shown;
        int32_t announced;  // the bonus of the figure that becomes next
        int32_t earned;     // 1982 tenths for time and cells, and the landed figure's bonus
        int32_t sum;
    } landings[] = {
        {true, 41234, 1982, 0},  // the second becomes next
        {false, 0, 1982 + 30000, 30000},
        {false, 0, 1982 + 41234, 71234},
    };
    for (const auto& l : landings) {
        position.emptyWell();
        barOnTheFloor();
        position.intTime(5);
        position.intCells(8);
        events.sounds.clear();
        reports = FakeGameReports{};
        const int32_t before = game.lngScore();
        landNow();
        EXPECT_EQ(reports.fixed.size(), 1u) << "the landed figure's notice comes down";
        if (l.shown) {
            EXPECT_EQ(reports.next, (std::vector<FakeGameReports::Next>{{false, l.announced}}));
        } else {
            EXPECT_TRUE(reports.next.empty()) << l.sum;
        }
        EXPECT_EQ(events.sounds.back() == Sound::Zelmora, l.shown) << l.sum;
        EXPECT_EQ(game.lngScore() - before, l.earned);
        EXPECT_EQ(game.lngSumBonus(), l.sum);
        EXPECT_EQ(reports.sums, std::vector<int32_t>{l.sum});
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
    EXPECT_EQ(reports.landings.size(), 1u);
    EXPECT_EQ(reports.calls.back(), "drawFuture");
    EXPECT_EQ(game.lngResult(), tenthsToPoints(game.lngScore()));
    EXPECT_EQ(reports.scores, std::vector<int32_t>{game.lngScore()});
    EXPECT_TRUE(game.finishing());
    // Ticks that still arrive, a fall step's due among them, change nothing and end nothing more.
    const Game over = game;
    const FakeGameReports seen = reports;
    const FakeGameEvents heard = events;
    for (int t = 0; t < 500; ++t) ASSERT_EQ(game.tmrDown_Timer(), TickOutcome::Nothing) << t;
    expectSameGame(game, reports, events, over, seen, heard);
    EXPECT_EQ(reports.calls, seen.calls);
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
