#include <algorithm>
#include <cmath>

#include "GameFixture.h"

namespace zelmora {
namespace {

constexpr std::string_view kHook = "0000111010000000";  // .XX. / .X.. / .X.. / ....
constexpr Color kRest = 0x00800080;                     // the buttons' resting colour here

// A float times a small whole number is exact in double, so these find the float on either side
// of limit / n exactly: the largest v with v * n <= limit, and the next one up.
float lastAtOrBelow(double limit, int n) {
    float v = static_cast<float>(limit / n);
    while (static_cast<double>(v) * n > limit) v = std::nextafter(v, 0.0f);
    while (static_cast<double>(std::nextafter(v, 1.0f)) * n <= limit) v = std::nextafter(v, 1.0f);
    return v;
}
float firstAbove(double limit, int n) {
    return std::nextafter(lastAtOrBelow(limit, n), 1.0f);
}

FigureGrid turned(const FigureGrid& a) {
    FigureGrid t{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) t[3 - y][x] = a[x][y];
    return t;
}

enum class Act { Left, Right, Turn, Drop };

class DemoTest : public GameFixture {
  protected:
    void SetUp() override {
        fillQueue();
        position.lngButtonColor(kRest);
    }
    void step(float u, float v) {
        random.script = {u, v};
        game.tmrDemo_Timer();
    }
};

TEST_F(DemoTest, EachStepDrawsItsDelayThenItsButtonAndPressesItAsTheKeysWould) {
    const float belowOne = std::nextafter(1.0f, 0.0f);
    const struct {
        float u, v;
        int interval;
        Act act;
    } steps[] = {
        {0.25f, lastAtOrBelow(0.5, 21), 188, Act::Left},  // 187.5 and 0.5 go to the even side
        {0.75f, firstAbove(0.5, 21), 562, Act::Left},     // 562.5 goes down to 562
        {0.0f, lastAtOrBelow(7.5, 21), 0, Act::Left},
        {lastAtOrBelow(0.5, 750), firstAbove(7.5, 21), 0, Act::Right},
        {firstAbove(0.5, 750), lastAtOrBelow(15.5, 21), 1, Act::Right},
        {belowOne, firstAbove(15.5, 21), 750, Act::Turn},
        {0.5f, lastAtOrBelow(19.5, 21), 375, Act::Turn},
        {0.1f, firstAbove(19.5, 21), 75, Act::Drop},
        {0.2f, lastAtOrBelow(20.5, 21), 150, Act::Drop},  // a drop while one is under way
        {0.3f, firstAbove(20.5, 21), 225, Act::Drop},
        {0.4f, belowOne, 300, Act::Drop},
        {0.6f, firstAbove(0.5, 21), 450, Act::Left},  // moves go on during the drop
    };
    place(kHook, 9, 5);
    const auto well = game.Array_C();
    bool dropped = false;
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << n);
        const uint8_t x = game.bytX();
        const FigureGrid figure = game.Array_Figure();
        events.sounds.clear();
        reports.calls.clear();
        step(s.u, s.v);
        ++n;

        EXPECT_TRUE(random.script.empty());
        EXPECT_EQ(random.draws, 2 * n);
        ASSERT_EQ(events.demoDelays.size(), static_cast<size_t>(n));
        EXPECT_EQ(events.demoDelays.back(), s.interval);

        const Sound sound[] = {Sound::Left, Sound::Right, Sound::Rotate, Sound::Drop};
        EXPECT_EQ(events.sounds, std::vector<Sound>{sound[static_cast<int>(s.act)]});
        EXPECT_EQ(game.bytX(), x + (s.act == Act::Left ? -1 : s.act == Act::Right ? 1 : 0));
        EXPECT_EQ(game.Array_Figure(), s.act == Act::Turn ? turned(figure) : figure);
        EXPECT_EQ(game.bytY(), 5);
        EXPECT_EQ(reports.count("drawFigure"), s.act == Act::Drop ? 0 : 1);
        dropped = dropped || s.act == Act::Drop;
        EXPECT_EQ(game.blnDrop(), dropped);
        EXPECT_EQ(reports.dropAllowed(), !dropped);

        // Only this step's move is held, the others let go in their resting colour; a drop is
        // held until its landing.
        EXPECT_EQ(reports.held[Move::Left], s.act == Act::Left);
        EXPECT_EQ(reports.held[Move::Right], s.act == Act::Right);
        EXPECT_EQ(reports.held[Move::Rotate], s.act == Act::Turn);
        EXPECT_EQ(reports.held[Move::Drop], dropped);
        for (const auto& [move, rest] : reports.done) EXPECT_EQ(rest, kRest);
    }
    EXPECT_EQ(game.Array_C(), well);
    EXPECT_EQ(events.switches, 0) << "a step starts or stops no timer";
}

TEST_F(DemoTest, AStepIntoAWallChangesNothingButTheButtonsColour) {
    const struct {
        int x;
        float v;
        Move move;
    } walls[] = {
        {3, 0.0f, Move::Left},    // the hook's cells in columns 4 and 5
        {16, 0.5f, Move::Right},  // in columns 17 and 18
    };
    for (const auto& w : walls) {
        place(kHook, w.x, 12);
        const auto well = game.Array_C();
        const FigureGrid figure = game.Array_Figure();
        // The previous step's presses are still showing.
        for (Move m : {Move::Left, Move::Right, Move::Rotate, Move::Drop}) reports.held[m] = true;
        reports.done.clear();
        events.sounds.clear();
        reports.calls.clear();
        step(0.5f, w.v);
        EXPECT_EQ(game.bytX(), w.x);
        EXPECT_EQ(game.bytY(), 12);
        EXPECT_EQ(game.Array_Figure(), figure);
        EXPECT_EQ(game.Array_C(), well);
        EXPECT_TRUE(events.sounds.empty());
        EXPECT_TRUE(reports.calls.empty()) << "nothing is redrawn";
        for (Move m : {Move::Left, Move::Right, Move::Rotate})
            EXPECT_EQ(reports.held[m], m == w.move);
        EXPECT_TRUE(reports.held[Move::Drop]);
        using Done = std::pair<Move, Color>;
        EXPECT_EQ(
            reports.done,
            (std::vector<Done>{{Move::Left, kRest}, {Move::Right, kRest}, {Move::Rotate, kRest}}));
    }
}

// The demo alone, on the program's own generator: the gravity ticks 64 times a second and the demo
// steps when its drawn delay has passed, a delay of 0 at once. After every tick and every step the
// figure stands inside the well and on free cells, and the well holds exactly the cells landed
// less the rows removed.
TEST_F(DemoTest, TheDemoAlonePlaysAWholeGameToItsEndKeepingTheGameConsistent) {
    startGame(game);
    int64_t nowUs = 0, demoDueUs = 500'000;  // the design interval before the first step
    int tick = 0, steps = 0;
    ScoreLedger ledger;
    TickOutcome outcome = TickOutcome::Nothing;
    while (outcome != TickOutcome::GameOver) {
        ASSERT_LT(tick, 2'000'000) << "no game over";
        if (tick > 0 && tick % 64 == 0) clock.advance();  // 64 ticks a second
        nowUs = static_cast<int64_t>(tick) * 15'625;
        while (demoDueUs <= nowUs) {
            const size_t written = events.demoDelays.size();
            game.tmrDemo_Timer();
            ++steps;
            ASSERT_EQ(events.demoDelays.size(), written + 1);
            const int ms = events.demoDelays.back();
            ASSERT_GE(ms, 0);
            ASSERT_LE(ms, 750);
            demoDueUs += ms * 1000;
            ASSERT_NO_FATAL_FAILURE(assertFigureInWell(game, true));
        }

        ledger.beforeTick(game);
        outcome = game.tmrDown_Timer();
        ++tick;

        if (ledger.afterTick(game)) {
            ASSERT_EQ(game.intFigures(), ledger.figuresBefore + 1);
            ASSERT_FALSE(game.blnDrop());
            ASSERT_TRUE(reports.dropAllowed());
            ASSERT_FALSE(reports.held[Move::Drop]);
            ASSERT_EQ(reports.fixed.back(), game.lngButtonColor());
        }
        ASSERT_NO_FATAL_FAILURE(assertConsistentGame(game, ledger, outcome, tick));
    }
    EXPECT_EQ(game.lngResult(), tenthsToPoints(ledger.score));
    EXPECT_GT(game.intFigures(), 10);
    EXPECT_GT(steps, 100);
    for (Sound s : {Sound::Left, Sound::Right, Sound::Rotate, Sound::Drop})
        EXPECT_NE(std::find(events.sounds.begin(), events.sounds.end(), s), events.sounds.end())
            << "the demo pressed every button";
}

}  // namespace
}  // namespace zelmora
