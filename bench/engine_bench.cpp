// The cost of the game's hot paths: a tick, a fall step, a landing, a whole game.
#include <benchmark/benchmark.h>

#include "engine/Game.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeGameView.h"
#include "support/GameStart.h"

namespace zelmora {
namespace {

// Shows nothing: measures the engine alone.
class NullView final : public GameView {
  public:
    void setCaption(Label, std::string_view) override {}
    void setForeColor(Label, Color) override {}
    Color foreColor(Label) const override { return 0; }
    void setLabelVisible(Label, bool) override {}
    void setButtonColor(Button, Color) override {}
    void setDropEnabled(bool) override {}
    void setCircleColor(Color) override {}
    void clearStatistics() override {}
    void appendStatistic(std::string_view, bool) override {}
    void playSound(Sound) override {}
    void drawWell() override {}
    void drawGrid() override {}
    void drawFigure() override {}
    void drawNextFigure() override {}
    void drawFuture() override {}
    void setTimer(Timer, bool) override {}
    bool timerEnabled(Timer) const override { return false; }
    void setTimerInterval(Timer, int) override {}
    void setBackBlack() override {}
    void setControlPadVisible(bool) override {}
    void layoutWindow() override {}
    void placePauseLabel() override {}
    void updatePlace(int32_t) override {}
};

struct Rig {
    NullView view;
    Random random;
    FakeClock clock;
    Game game{view, random, clock};
    Rig() { startGame(game); }
};

void BM_TickWithoutFallStep(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.game.intTicks = 0;
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_TickWithoutFallStep);

void BM_FallStep(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.game.bytY = 0;
        rig.game.intTicks = 149;
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_FallStep);

void BM_LandingThatRemovesFourRows(benchmark::State& state) {
    Rig rig;
    const FigureSlot bar{"0000111100000000", 0, false};
    for (auto _ : state) {
        state.PauseTiming();
        rig.game.Array_C = {};
        for (int y = 27; y <= 30; ++y)
            for (int x = 4; x <= 18; ++x) rig.game.Array_C[x][y] = x != 10;
        rig.game.Queue[1] = bar;
        rig.game.Array_Figure = {};
        rig.game.Initialize_Array_For_Plonix(rig.game.Array_Figure, bar.strFIG);
        rig.game.bytX = 9;
        rig.game.bytY = 27;
        rig.game.intTicks = 149;
        rig.game.intLines = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(rig.game.tmrDown_Timer());
    }
}
BENCHMARK(BM_LandingThatRemovesFourRows);

void BM_WholeGameStartToGameOver(benchmark::State& state) {
    int64_t ticks = 0;
    for (auto _ : state) {
        Rig rig;
        unsigned seed = 7;
        TickOutcome outcome = TickOutcome::Nothing;
        while (outcome != TickOutcome::GameOver) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 16 == 0) rig.game.Press_Left_Right(((seed >> 20) & 1) ? 2 : 0);
            if ((seed >> 16) % 64 == 1 && rig.game.blnDownEnabled) rig.game.Press_Down();
            outcome = rig.game.tmrDown_Timer();
            ++ticks;
        }
    }
    state.counters["ticks_per_game"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGameStartToGameOver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelmora

BENCHMARK_MAIN();
