// The cost of the game's work through its real main window on Qt's offscreen platform: the
// incremental repaint around the falling figure, a landing with its full redraw, and a gravity
// tick with the captions it updates. Each comes twice: the drawing calls alone (the canvas
// image and the labels change, repaints are only scheduled), and with the event loop run once
// afterwards so the widget paints they cause are paid for too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"

namespace zelmora {
namespace {

// The game stirs its generator by the clock's second; a fixed middle second keeps runs alike.
class MiddleSecondClock final : public Clock {
  public:
    int seconds() const override { return 30; }
    std::string shortDate() const override { return "22.12.2026"; }
};

// Counts the paint events of every widget, to show that the painting variants paint.
class PaintCounter final : public QObject {
  public:
    int64_t paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A shown main window playing in a folder of its own, with the program's sounds beside it. The
// gravity timer is off: the benchmarks deliver its ticks themselves, through its own signal.
class WindowRig {
  public:
    WindowRig() {
        const QDir sounds(QStringLiteral(ZELMORA_GAME_DIR "/sound"));
        if (sounds.exists()) {
            QDir(folder_.path()).mkdir(QStringLiteral("sound"));
            for (const QString& name : sounds.entryList(QDir::Files))
                QFile::copy(sounds.filePath(name), folder_.path() + "/sound/" + name);
        }
        window_ = std::make_unique<MainWindow>(&random_, &clock_);
        window_->programFolder = folder_.path();
        window_->askPlayerName = []() -> std::optional<QString> { return std::nullopt; };
        window_->askPlayAgain = [] { return true; };
        window_->endProcess = [] {};
        window_->Form_Load();
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) std::abort();
        stopTimers();
        flush();
        qApp->installEventFilter(&counter_);
    }
    ~WindowRig() {
        qApp->removeEventFilter(&counter_);
        QDir::setCurrent(QDir::tempPath());  // the folder is about to go
    }

    MainWindow& window() { return *window_; }
    Game& game() { return window_->game(); }
    int64_t paints() const { return counter_.paints; }

    // A tick of the gravity timer as the timer delivers it.
    void tick() { emit window_->ui().tmrDown->tick(); }
    // Runs the posted events: the scheduled repaints happen here.
    static void flush() { QCoreApplication::processEvents(); }
    void stopTimers() {
        for (Timer t : {Timer::Down, Timer::Level, Timer::MigCountLines})
            window_->setTimer(t, false);
    }

    // A mid-game well: rows 23..30 filled but for one hole each, so no row is complete.
    void fillStack() {
        Game& g = game();
        g.Array_C = {};
        for (int y = 23; y <= 30; ++y)
            for (int x = 4; x <= 18; ++x) g.Array_C[x][y] = x != (y * 7) % 15 + 4;
    }
    // The vertical bar in column 10, its top row at y.
    void placeBar(int y) {
        Game& g = game();
        g.Array_Figure = {};
        g.intCells = 0;
        g.Initialize_Array_For_Plonix(g.Array_Figure, "0000111100000000");
        g.bytX = 9;
        g.bytY = static_cast<uint8_t>(y);
    }
    // The next tick is a fall step.
    void fallStepDue() {
        Game& g = game();
        g.intSpeed = 0;
        g.intTicks = 149;
        g.blnDrop = false;
    }

  private:
    QTemporaryDir folder_;
    Random random_;
    MiddleSecondClock clock_;
    std::unique_ptr<MainWindow> window_;
    PaintCounter counter_;
};

void reportPaints(benchmark::State& state, const WindowRig& rig, int64_t before) {
    state.counters["paints"] = benchmark::Counter(static_cast<double>(rig.paints() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// --- Draw_Figure: the window of at most 6 x 5 cells around the falling figure -------------------

void drawFigure(benchmark::State& state, bool paint) {
    WindowRig rig;
    rig.fillStack();
    rig.window().Draw_Array_C();
    rig.window().Draw_Grid();
    rig.placeBar(10);
    WindowRig::flush();
    const int64_t before = rig.paints();
    for (auto _ : state) {
        // Alternating rows, so every call really changes pixels, as a fall step does.
        rig.game().bytY = static_cast<uint8_t>(rig.game().bytY == 10 ? 11 : 10);
        rig.window().Draw_Figure();
        if (paint) WindowRig::flush();
    }
    reportPaints(state, rig, before);
}
void BM_DrawFigure(benchmark::State& state) {
    drawFigure(state, false);
}
void BM_DrawFigureAndPaint(benchmark::State& state) {
    drawFigure(state, true);
}
BENCHMARK(BM_DrawFigure);
BENCHMARK(BM_DrawFigureAndPaint);

// --- A landing: the tick whose fall step cannot move the figure ---------------------------------

// rowsRemoved 0: the bar lands on a stack of eight holed rows; 4: it fills the holes of four
// rows that are then removed, with the line counters and the level captions updated.
void landing(benchmark::State& state, int rowsRemoved, bool paint) {
    WindowRig rig;
    const int64_t before = rig.paints();
    int64_t paintsOutside = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game& g = rig.game();
        if (rowsRemoved == 0) {
            rig.fillStack();
            rig.placeBar(19);  // on top of column 10, which row 23 fills
        } else {
            g.Array_C = {};
            for (int y = 27; y <= 30; ++y)
                for (int x = 4; x <= 18; ++x) g.Array_C[x][y] = x != 10;
            rig.placeBar(27);
            g.intLines = 0;
        }
        rig.fallStepDue();
        rig.window().clearStatistics();  // the list would grow by one line per iteration
        rig.stopTimers();
        const int64_t p = rig.paints();
        WindowRig::flush();
        paintsOutside += rig.paints() - p;
        state.ResumeTiming();

        rig.tick();
        if (paint) WindowRig::flush();
    }
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(rig.paints() - before - paintsOutside),
                           benchmark::Counter::kAvgIterations);
}
void BM_Landing(benchmark::State& state) {
    landing(state, 0, false);
}
void BM_LandingAndPaint(benchmark::State& state) {
    landing(state, 0, true);
}
void BM_LandingRemovingFourRows(benchmark::State& state) {
    landing(state, 4, false);
}
void BM_LandingRemovingFourRowsAndPaint(benchmark::State& state) {
    landing(state, 4, true);
}
BENCHMARK(BM_Landing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingAndPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingRemovingFourRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingRemovingFourRowsAndPaint)->Unit(benchmark::kMicrosecond);

// --- A gravity tick without a fall step ---------------------------------------------------------

// While the figure's time bonus runs (its first 200 ticks) every tick writes the bonus and the
// total time captions; afterwards a tick only counts.
void tickWithoutFallStep(benchmark::State& state, bool bonusRunning, bool paint) {
    WindowRig rig;
    rig.fillStack();
    rig.placeBar(10);
    Game& g = rig.game();
    g.blnDrop = false;
    g.intSpeed = 0;
    g.intTime = bonusRunning ? 0 : 201;
    WindowRig::flush();
    const int64_t before = rig.paints();
    for (auto _ : state) {
        g.intTicks = 0;
        if (bonusRunning && g.intTime > 200) g.intTime = 0;  // the next figure's bonus
        rig.tick();
        if (paint) WindowRig::flush();
    }
    reportPaints(state, rig, before);
}
void BM_TickWithoutFallStepBonusRunning(benchmark::State& state) {
    tickWithoutFallStep(state, true, false);
}
void BM_TickWithoutFallStepBonusRunningAndPaint(benchmark::State& state) {
    tickWithoutFallStep(state, true, true);
}
void BM_TickWithoutFallStepBonusOver(benchmark::State& state) {
    tickWithoutFallStep(state, false, false);
}
BENCHMARK(BM_TickWithoutFallStepBonusRunning);
BENCHMARK(BM_TickWithoutFallStepBonusRunningAndPaint);
BENCHMARK(BM_TickWithoutFallStepBonusOver);

// --- A fall step: Draw_Figure and the move one row down -----------------------------------------

void BM_FallStepAndPaint(benchmark::State& state) {
    WindowRig rig;
    rig.fillStack();
    rig.window().Draw_Array_C();
    rig.window().Draw_Grid();
    Game& g = rig.game();
    g.intTime = 201;
    WindowRig::flush();
    const int64_t before = rig.paints();
    for (auto _ : state) {
        if (g.bytY == 0 || g.bytY >= 18) rig.placeBar(1);  // stays clear of the stack
        rig.fallStepDue();
        rig.tick();
        WindowRig::flush();
    }
    reportPaints(state, rig, before);
}
BENCHMARK(BM_FallStepAndPaint);

}  // namespace
}  // namespace zelmora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    zelmora::loadDesignFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
