// The cost of the game's work through its real main window on Qt's offscreen platform: the
// incremental repaint around the falling figure, a landing with its full redraw, and a gravity
// tick with the captions it updates. Each comes twice: the drawing calls alone (the canvas
// image and the labels change, repaints are only scheduled), and with the event loop run once
// afterwards so the widget paints they cause are paid for too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "fakes/FakeClock.h"
#include "platform/Random.h"
#include "support/GamePosition.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {
namespace {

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
    explicit WindowRig(bool sideWindows = false) {
        const QDir sounds(QStringLiteral(ZELMORA_GAME_DIR "/sound"));
        if (sounds.exists()) {
            QDir(folder_.path()).mkdir(QStringLiteral("sound"));
            for (const QString& name : sounds.entryList(QDir::Files))
                QFile::copy(sounds.filePath(name), folder_.path() + "/sound/" + name);
        }
        controller_ = std::make_unique<GameController>(&random_, &clock_);
        window_ = &controller_->window();
        controller_->programFolder = folder_.path();
        controller_->askPlayerName = []() -> std::optional<QString> { return std::nullopt; };
        controller_->askPlayAgain = [] { return true; };
        controller_->endProcess = [] {};
        controller_->Form_Load();
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_)) std::abort();
        // The records, statistics and future windows; a fresh settings file leaves them hidden.
        if (sideWindows) {
            window_->ui().chkAuto->setChecked(true);
            for (QWidget* w : {window_->sideWindows().records(), window_->sideWindows().statistic(),
                               window_->sideWindows().future()})
                if (!QTest::qWaitForWindowExposed(w)) std::abort();
        }
        stopTimers();
        flush();
        qApp->installEventFilter(&counter_);
    }
    ~WindowRig() {
        qApp->removeEventFilter(&counter_);
        QDir::setCurrent(QDir::tempPath());  // the folder is about to go
    }

    MainWindow& window() { return *window_; }
    Game& game() { return controller_->game(); }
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
        GamePosition position(game());
        position.emptyWell();
        for (int y = 23; y <= 30; ++y)
            for (int x = 4; x <= 18; ++x) position.wellCell(x, y, x != (y * 7) % 15 + 4);
    }
    // The vertical bar in column 10, its top row at y.
    void placeBar(int y) { GamePosition(game()).intCells(0).figure("0000111100000000").at(9, y); }
    // The next tick is a fall step.
    void fallStepDue() { GamePosition(game()).intSpeed(0).intTicks(149).blnDrop(false); }

  private:
    QTemporaryDir folder_;
    Random random_;
    FakeClock clock_{30};  // the game stirs its generator by the second: a middle one, always
    std::unique_ptr<GameController> controller_;
    MainWindow* window_ = nullptr;
    PaintCounter counter_;
};

// Times only `work`, by hand. Before it, untimed, the event loop paints what the previous
// iteration left (in the game some 15 ms pass between two ticks), then `prepare` sets the scene.
// With `paint` the event loop's run after the work is timed too. Reports the widget paints per
// iteration that the timed part caused. Where the untimed part is much longer than the work, a
// benchmark has a shorter minimum time of its own, to keep the whole run short.
template <class Prepare, class Work>
void timed(benchmark::State& state, WindowRig& rig, bool paint, Prepare prepare, Work work) {
    int64_t paints = 0;
    for (auto _ : state) {
        WindowRig::flush();
        prepare();
        const int64_t before = rig.paints();
        const auto start = std::chrono::steady_clock::now();
        work();
        if (paint) WindowRig::flush();
        const auto end = std::chrono::steady_clock::now();
        paints += rig.paints() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

// --- Draw_Figure: the window of at most 6 x 5 cells around the falling figure -------------------

void drawFigure(benchmark::State& state, bool paint) {
    WindowRig rig;
    rig.fillStack();
    rig.window().Draw_Array_C();
    rig.window().Draw_Grid();
    rig.placeBar(10);
    const Game& g = rig.game();
    GamePosition position(rig.game());
    timed(
        state, rig, paint,
        // Alternating rows, so every call really changes pixels, as a fall step does.
        [&] { position.bytY(static_cast<uint8_t>(g.bytY() == 10 ? 11 : 10)); },
        [&] { rig.window().Draw_Figure(); });
}
void BM_DrawFigure(benchmark::State& state) {
    drawFigure(state, false);
}
void BM_DrawFigureAndPaint(benchmark::State& state) {
    drawFigure(state, true);
}
BENCHMARK(BM_DrawFigure)->UseManualTime();
BENCHMARK(BM_DrawFigureAndPaint)->UseManualTime();

// --- A landing: the tick whose fall step cannot move the figure ---------------------------------

// rowsRemoved 0: the bar lands on a stack of eight holed rows; 4: it fills the holes of four
// rows that are then removed, with the line counters and the level captions updated.
void landing(benchmark::State& state, int rowsRemoved, bool paint, bool sideWindows = false) {
    WindowRig rig(sideWindows);
    GamePosition position(rig.game());
    auto prepare = [&] {
        if (rowsRemoved == 0) {
            rig.fillStack();
            rig.placeBar(19);  // on top of column 10, which row 23 fills
        } else {
            position.emptyWell();
            for (int y = 27; y <= 30; ++y) position.fullRow(y, 10);
            rig.placeBar(27);
            position.intLines(0);
        }
        rig.fallStepDue();
        rig.stopTimers();
    };
    // The statistics list keeps every line, as in a game: it grows by one line per iteration.
    timed(state, rig, paint, prepare, [&] { rig.tick(); });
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
// The same with the three side windows open: the statistics list and the future figures repaint.
void BM_LandingAndPaintSideWindowsOpen(benchmark::State& state) {
    landing(state, 0, true, true);
}
BENCHMARK(BM_Landing)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingAndPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingAndPaintSideWindowsOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingRemovingFourRows)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingRemovingFourRowsAndPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A landing with its paints, the Statistic window shown, once the list holds as many lines as
// the argument: the first landings of a game against those of a long one. A fixed number of
// landings each, so the list grows by the same few lines in every case.
void BM_LandingStatisticShown(benchmark::State& state) {
    WindowRig rig(true);
    MainWindow& w = rig.window();
    for (int64_t n = 1; n <= state.range(0); ++n)
        w.appendStatistic(std::to_string(n) + ". +205", n == state.range(0));
    GamePosition position(rig.game());
    position.intFigures(static_cast<int16_t>(state.range(0)));
    auto prepare = [&] {
        rig.fillStack();
        rig.placeBar(19);
        rig.fallStepDue();
        rig.stopTimers();
    };
    timed(state, rig, true, prepare, [&] { rig.tick(); });
    state.counters["lines"] = static_cast<double>(w.sideWindows().lstStatistic()->count());
}
BENCHMARK(BM_LandingStatisticShown)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(5000)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The landing's drawing routines one by one on the mid-game well, without the event loop. The
// landing draws the grid right after Draw_Array_C has cleared the canvas, when the whole canvas
// is due for repainting already; the grid on a canvas with nothing due is timed as well.
enum class Part { Well, Grid, GridOnCleanCanvas, NextFigure, Future };
void landingPart(benchmark::State& state, Part part) {
    WindowRig rig;
    rig.fillStack();
    rig.placeBar(1);
    MainWindow& w = rig.window();
    timed(
        state, rig, false,
        [&] {
            if (part == Part::Grid) w.Draw_Array_C();
        },
        [&] {
            switch (part) {
                case Part::Well:
                    w.Draw_Array_C();
                    break;
                case Part::Grid:
                case Part::GridOnCleanCanvas:
                    w.Draw_Grid();
                    break;
                case Part::NextFigure:
                    w.drawNextFigure();
                    break;
                case Part::Future:
                    w.drawFuture();
                    break;
            }
        });
}
void BM_PartDrawArrayC(benchmark::State& state) {
    landingPart(state, Part::Well);
}
void BM_PartDrawGrid(benchmark::State& state) {
    landingPart(state, Part::Grid);
}
void BM_PartDrawGridOnCleanCanvas(benchmark::State& state) {
    landingPart(state, Part::GridOnCleanCanvas);
}
void BM_PartDrawNextFigure(benchmark::State& state) {
    landingPart(state, Part::NextFigure);
}
void BM_PartDrawFuture(benchmark::State& state) {
    landingPart(state, Part::Future);
}
BENCHMARK(BM_PartDrawArrayC)->UseManualTime()->MinTime(0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartDrawGrid)->UseManualTime()->MinTime(0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartDrawGridOnCleanCanvas)
    ->UseManualTime()
    ->MinTime(0.05)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartDrawNextFigure)->UseManualTime()->MinTime(0.02)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartDrawFuture)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- A gravity tick without a fall step ---------------------------------------------------------

// While the figure's time bonus runs (its first 200 ticks) every tick writes the bonus and the
// total time captions; afterwards a tick only counts.
void tickWithoutFallStep(benchmark::State& state, bool bonusRunning, bool paint) {
    WindowRig rig;
    rig.fillStack();
    rig.placeBar(10);
    const Game& g = rig.game();
    GamePosition position(rig.game());
    position.blnDrop(false);
    position.intSpeed(0);
    position.intTime(bonusRunning ? 0 : 201);
    auto prepare = [&] {
        position.intTicks(0);
        if (bonusRunning && g.intTime() > 200) position.intTime(0);  // the next figure's bonus
    };
    timed(state, rig, paint, prepare, [&] { rig.tick(); });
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
BENCHMARK(BM_TickWithoutFallStepBonusRunning)->UseManualTime()->MinTime(0.05);
BENCHMARK(BM_TickWithoutFallStepBonusRunningAndPaint)->UseManualTime();
BENCHMARK(BM_TickWithoutFallStepBonusOver)->UseManualTime()->MinTime(0.02);

// --- A fall step: Draw_Figure and the move one row down -----------------------------------------

void BM_FallStepAndPaint(benchmark::State& state) {
    WindowRig rig;
    rig.fillStack();
    rig.window().Draw_Array_C();
    rig.window().Draw_Grid();
    const Game& g = rig.game();
    GamePosition position(rig.game());
    position.intTime(201);
    auto prepare = [&] {
        if (g.bytY() == 0 || g.bytY() >= 18) rig.placeBar(1);  // stays clear of the stack
        rig.fallStepDue();
    };
    timed(state, rig, true, prepare, [&] { rig.tick(); });
}
BENCHMARK(BM_FallStepAndPaint)->UseManualTime();

// --- For reading the figures above: what one cell costs the canvas -----------------------------

// The canvas opens a painter on its image for every box it draws: begin, one small fill, end.
void BM_ReferencePainterPerCell(benchmark::State& state) {
    QImage image(372, 528, QImage::Format_RGB32);
    const QRect cell(10, 10, 13, 13);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(cell, QColor(Qt::cyan));
    }
    benchmark::DoNotOptimize(image.constBits());
}
// The same fill on a painter that stays open.
void BM_ReferenceFillOnOpenPainter(benchmark::State& state) {
    QImage image(372, 528, QImage::Format_RGB32);
    const QRect cell(10, 10, 13, 13);
    QPainter p(&image);
    for (auto _ : state) p.fillRect(cell, QColor(Qt::cyan));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_ReferencePainterPerCell);
BENCHMARK(BM_ReferenceFillOnOpenPainter);

}  // namespace
}  // namespace zelmora

int main(int argc, char** argv) {
    // The offscreen platform says so each time a side window is shown.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("does not support raise()"))) return;
            if (previous) previous(type, context, message);
        });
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
