#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Game.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeGameEvents.h"
#include "fakes/FakeGameReports.h"
#include "fakes/FakeRandom.h"
#include "platform/Numeric.h"
#include "support/GamePosition.h"
#include "support/GameStart.h"

namespace zelmora {

// What a whole game should have scored, kept beside the engine from what each landing brings:
// the rows removed at once, the time and cell bonus, the bonus of a Zelmora figure; and the cells
// the landed figures brought into the well.
class ScoreLedger {
  public:
    // Before a tick: what it earns if it lands the figure.
    void beforeTick(const Game& game) {
        const auto timeAtLanding = static_cast<int16_t>(
            game.intTime() + (!game.blnDrop() && game.intTime() <= 200 ? 1 : 0));
        timeAndCells_ = (201 - timeAtLanding) * 10 + game.intCells() * 4;
        zelmora_ = game.Queue()[1].lngBonus;
        counts_ = game.lngCountLines();
        figuresBefore = game.intFigures();
        cells_ = 0;
        for (const auto& column : game.Array_Figure())
            for (bool cell : column) cells_ += cell ? 1 : 0;
    }
    // After it: true when it landed the figure, whose earnings are then added up.
    bool afterTick(const Game& game) {
        if (game.intFigures() == figuresBefore) return false;
        int n = 0;
        for (int k = 1; k <= 4; ++k)
            if (game.lngCountLines()[k] != counts_[k]) n = k;
        rows += n;
        score += (n ? n * n * n * 750 + 2000 : 0) + timeAndCells_ + zelmora_;
        landedCells += cells_;
        return true;
    }

    int32_t score = 0;
    int rows = 0;
    int landedCells = 0;
    int16_t figuresBefore = 0;

  private:
    int32_t timeAndCells_ = 0;
    int32_t zelmora_ = 0;
    std::array<int32_t, 5> counts_{};
    int cells_ = 0;
};

inline void PrintTo(TickOutcome outcome, std::ostream* os) {
    constexpr const char* kNames[] = {"Nothing", "Fall", "Landing", "GameOver"};
    *os << kNames[static_cast<int>(outcome)];
}

// Cells of the falling figure as (column, row) in the well.
inline std::vector<std::pair<int, int>> figureCells(const Game& game) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (game.Array_Figure()[i][j]) cells.emplace_back(game.bytX() + i, game.bytY() + j);
    return cells;
}

// The falling figure inside the well's walls and above its floor, and on free cells unless it
// is the one that overlapped the well and ended the game.
inline void assertFigureInWell(const Game& game, bool onFreeCells) {
    for (auto [x, y] : figureCells(game)) {
        ASSERT_GE(x, 4);
        ASSERT_LE(x, 18);
        ASSERT_GE(y, 0);
        ASSERT_LE(y, 30);
        if (onFreeCells) {
            ASSERT_FALSE(game.Array_C()[x][y]) << "on a fixed cell at " << x << "," << y;
        }
    }
}

// After every tick of a whole game: the score, the level and the speed the ledger accounts for;
// the fixed cells all inside the well, exactly those landed less the rows removed; the falling
// figure inside the well. Call it through ASSERT_NO_FATAL_FAILURE.
inline void assertConsistentGame(const Game& game, const ScoreLedger& ledger, TickOutcome outcome,
                                 int tick) {
    ASSERT_EQ(game.lngScore(), ledger.score) << "tick " << tick;
    ASSERT_EQ(game.intLevel(), std::min(ledger.rows / 9, 10)) << "tick " << tick;
    ASSERT_EQ(game.intSpeed(), 15 * game.intLevel()) << "tick " << tick;
    int fixed = 0;
    for (int y = 0; y <= 34; ++y)
        for (int x = 0; x <= 22; ++x) {
            if (!game.Array_C()[x][y]) continue;
            ++fixed;
            ASSERT_TRUE(x >= 4 && x <= 18 && y <= 30)
                << "fixed cell at " << x << "," << y << ", tick " << tick;
        }
    ASSERT_EQ(fixed, ledger.landedCells - 15 * ledger.rows) << "tick " << tick;
    ASSERT_NO_FATAL_FAILURE(assertFigureInWell(game, outcome != TickOutcome::GameOver))
        << "tick " << tick;
}

// The same in both games: every counter that the next landing or tick reads, and everything
// reported for the player to see, with its data and in its order. lngScoreBefore, intLastLines
// and the flash counters carry over on purpose: each is set again before anything reads it.
inline void expectSameGame(const Game& actual, const FakeGameReports& actualReports,
                           const FakeGameEvents& actualEvents, const Game& expected,
                           const FakeGameReports& expectedReports,
                           const FakeGameEvents& expectedEvents) {
#define ZELMORA_EXPECT_SAME(field) EXPECT_EQ(actual.field, expected.field) << #field
    ZELMORA_EXPECT_SAME(Array_C());
    ZELMORA_EXPECT_SAME(bytMaxX());
    ZELMORA_EXPECT_SAME(bytMaxY());
    ZELMORA_EXPECT_SAME(bytX());
    ZELMORA_EXPECT_SAME(bytY());
    ZELMORA_EXPECT_SAME(Array_Figure());
    ZELMORA_EXPECT_SAME(Array_Next());
    ZELMORA_EXPECT_SAME(intCells());
    for (size_t i = 1; i <= 5; ++i) {
        ZELMORA_EXPECT_SAME(Queue()[i].strFIG);
        ZELMORA_EXPECT_SAME(Queue()[i].lngBonus);
        ZELMORA_EXPECT_SAME(Queue()[i].blnZelmora);
    }
    ZELMORA_EXPECT_SAME(lngNewBonus());
    ZELMORA_EXPECT_SAME(blnNewZelmora());
    ZELMORA_EXPECT_SAME(ColorFigura());
    ZELMORA_EXPECT_SAME(intTicks());
    ZELMORA_EXPECT_SAME(intSpeed());
    ZELMORA_EXPECT_SAME(blnDrop());
    ZELMORA_EXPECT_SAME(intTime());
    ZELMORA_EXPECT_SAME(lngScore());
    ZELMORA_EXPECT_SAME(lngSumBonus());
    ZELMORA_EXPECT_SAME(lngTotalTime());
    ZELMORA_EXPECT_SAME(lngCountLines());
    ZELMORA_EXPECT_SAME(intFigures());
    ZELMORA_EXPECT_SAME(blnGame());
    ZELMORA_EXPECT_SAME(blnDownEnabled());
    ZELMORA_EXPECT_SAME(lngButtonColor());
    ZELMORA_EXPECT_SAME(lngCircleColor());
    ZELMORA_EXPECT_SAME(intLines());
    ZELMORA_EXPECT_SAME(intLevel());
    ZELMORA_EXPECT_SAME(finishing());
#undef ZELMORA_EXPECT_SAME
    EXPECT_EQ(actualEvents.gravity, expectedEvents.gravity);
#define ZELMORA_EXPECT_SAME(field) EXPECT_EQ(actualReports.field, expectedReports.field) << #field
    ZELMORA_EXPECT_SAME(order);
    ZELMORA_EXPECT_SAME(calls);
    ZELMORA_EXPECT_SAME(padColors);
    ZELMORA_EXPECT_SAME(pauses);
    ZELMORA_EXPECT_SAME(began);
    ZELMORA_EXPECT_SAME(done);
    ZELMORA_EXPECT_SAME(timeBonuses);
    ZELMORA_EXPECT_SAME(fixed);
    ZELMORA_EXPECT_SAME(rows);
    ZELMORA_EXPECT_SAME(remaining);
    ZELMORA_EXPECT_SAME(levels);
    ZELMORA_EXPECT_SAME(sums);
    ZELMORA_EXPECT_SAME(next);
    ZELMORA_EXPECT_SAME(scores);
    ZELMORA_EXPECT_SAME(landings);
    ZELMORA_EXPECT_SAME(flashes);
    ZELMORA_EXPECT_SAME(settled);
    ZELMORA_EXPECT_SAME(blinks);
#undef ZELMORA_EXPECT_SAME
}

// A game on fakes, with the helpers that set up its well, its figures and its draws. A test
// fixture is one; a table whose rows must each start afresh makes one per row.
class GameRig {
  public:
    GameRig() = default;
    GameRig(const GameRig&) = delete;  // the game would go on showing in the other's reports
    GameRig& operator=(const GameRig&) = delete;

    FakeGameReports reports;
    FakeGameEvents events;
    FakeRandom random;
    FakeClock clock;
    Game game{reports, events, random, clock};
    GamePosition position{game};

    // Ticks whose outcome does not matter to the test.
    void tickDown(int times = 1) {
        for (int t = 0; t < times; ++t) static_cast<void>(game.tmrDown_Timer());
    }
    // The falling figure from a pattern, its box at (x, y).
    void place(std::string_view pattern, int x, int y) { position.figure(pattern).at(x, y); }
    void fillRow(int y, int skipColumn = -1) { position.fullRow(y, skipColumn); }
    void fillQueue() {
        for (size_t i = 1; i <= 5; ++i)
            position.slot(i, FigureSlot{std::string(kPatterns[i]), 0, false});
    }
    // The draws of one deal at the clock's seconds: ordinary pattern k.
    void scriptOrdinaryDeal(size_t k) {
        stir(2 * clock.second + 1);
        random.script.push_back((static_cast<float>(k) + 0.5f) / 7.0f);
        random.script.push_back(0.9f);  // outside the Zelmora window
    }
    // The draws of one Zelmora deal whose random cells are `cells` ("0"/"1"); the bonus draw
    // follows unless the cells make the super figure.
    void scriptZelmoraDeal(std::string_view cells, float bonusDraw = 0.5f) {
        stir(2 * clock.second + 1);
        random.script.push_back(0.0f);  // pattern 0, replaced by the random cells
        random.script.push_back(0.5f);  // 0.5 * 50 = 25: a Zelmora figure
        stir(clock.second + 1);
        for (char c : cells) random.script.push_back(c == '1' ? 0.9f : 0.1f);
        if (cells != kSuperPattern && cells.find('1') != std::string_view::npos)
            random.script.push_back(bonusDraw);
    }
    void stir(int draws) { random.script.insert(random.script.end(), draws, 0.0f); }
};

class GameFixture : public ::testing::Test, public GameRig {};

}  // namespace zelmora
