// The cost of the game's hot paths: a tick, a fall step, a landing, a whole game.
#include <benchmark/benchmark.h>

#include "engine/Game.h"
#include "fakes/FakeClock.h"
#include "fakes/NullGameEvents.h"
#include "fakes/NullGameReports.h"
#include "platform/Random.h"
#include "support/GamePosition.h"
#include "support/GameStart.h"

namespace zelmora {
namespace {

// The game is constructed from the four objects above it, so they must stay declared before it;
// position in turn needs the game.
struct Rig {
    NullGameReports view;
    NullGameEvents events;
    Random random;
    FakeClock clock;
    Game game{view, events, random, clock};
    GamePosition position{game};
    Rig() { startGame(game); }
};

void BM_TickWithoutFallStep(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        // Set back before each tick, so the count never builds up to a fall step.
        rig.position.intTicks(0);
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_TickWithoutFallStep);

void BM_FallStep(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        // From 149 the next tick is the 150th, which makes the figure fall; row 0 keeps it from
        // sinking further with each iteration.
        rig.position.bytY(0).intTicks(149);
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_FallStep);

void BM_LandingThatRemovesFourRows(benchmark::State& state) {
    Rig rig;
    const FigureSlot bar{"0000111100000000", 0, false};
    for (auto _ : state) {
        // The landing alters the well, so it is rebuilt off the clock each time.
        state.PauseTiming();
        rig.position.emptyWell();
        for (int y = 27; y <= 30; ++y) rig.position.fullRow(y, 10);
        // The bar's cells are characters 4 to 7, box column 1, so x = 9 puts them in column 10 of
        // rows 27 to 30.
        rig.position.slot(1, bar).figure(bar.strFIG).at(9, 27).intTicks(149).intLines(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_LandingThatRemovesFourRows);

void BM_WholeGameStartToGameOver(benchmark::State& state) {
    int64_t ticks = 0;
    for (auto _ : state) {
        Rig rig;
        // Seeded afresh per game, so the press sequence repeats.
        unsigned seed = 7;
        TickOutcome outcome = TickOutcome::Nothing;
        while (outcome != TickOutcome::GameOver) {
            seed = seed * 1103515245u + 12345u;
            // Bits 16 to 19 decide whether to press, bit 20 the side. A remainder of 1 by 64 is
            // also 1 by 16, so both presses never share a tick.
            if ((seed >> 16) % 16 == 0) rig.game.Press_Left_Right(((seed >> 20) & 1) ? 2 : 0);
            if ((seed >> 16) % 64 == 1 && rig.game.blnDownEnabled()) rig.game.Press_Down();
            outcome = rig.game.tmrDown_Timer();
            ++ticks;
        }
    }
    // Divides the summed ticks by the iterations, one game each.
    state.counters["ticks_per_game"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGameStartToGameOver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelmora

BENCHMARK_MAIN();
