// Plays one scripted game on Qt's offscreen platform and writes a picture of every visible
// top-level window after every step into the folder given: step-NNN-<objectName>.png. The
// figures, the clock and the script are fixed, so two runs write the same bytes.
//
//     capture_game <folder>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fakes/FakeClock.h"
#include "fakes/SeededRandom.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

namespace {

// The script is the only clock: no timer fires while it plays, neither the game's, which would
// tick by the wall clock (its kernel timer wakes it through a socket notifier), nor Qt's, also
// not in the waits the game makes itself (one for the records lock lets the windows paint
// meanwhile).
class NoTimers final : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::Timer || event->type() == QEvent::SockAct;
    }
};

// The windows as a last session left them: the main window with the records window on its
// left, Future and Statistic on its right, the music off.
const char kSettings[] =
    " 4500 \r\n 1500 \r\n"
    "True\r\n 1440 \r\n 1500 \r\n"
    "True\r\n 10620 \r\n 5400 \r\n"
    "True\r\n 10620 \r\n 1500 \r\n"
    " 0 \r\n";

// One step a word: L, R, U and D press and release an arrow (left, right, up to rotate, down to
// drop); a number is that many ticks of the gravity timer. A line a figure: its turns and moves,
// the drop, and the ticks until it has landed and the next one has stood a little. The first
// sixteen fill rows (one goes, then two at once), the rest pile up in the middle to the end. The
// script fits these figures only: where a figure lands elsewhere the game ends out of step.
const char* const kScript[] = {
    "12",
    "U D 38",
    "U L L L D 37",
    "U L D 36",
    "U R D 37",
    "U R D 36",
    "L L L L L L D 37",
    "U U U R R R R R D 37",
    "U U R R R R R R R D 36",
    "U L L L L D 37",
    "R R R R D 37",
    "R R R R R R D 36",
    "L L L L L L D 37",
    "R R R R R D 37",
    "R R R D 37",
    "U U R R R R R R R D 37",
    "U D 38",
    "D 35",
    "D 33",
    "D 29",
    "D 28",
    "D 25",
    "D 21",
    "D 18",
    "D 16",
    "D 13",
    "D 11",
    "D 9",
};

// The virtual-key code of a script's arrow, 0 for any other word.
int arrowKey(const QString& word) {
    const QString arrows = QStringLiteral("LURD");  // 37 to 40
    const qsizetype at = word.size() == 1 ? arrows.indexOf(word) : -1;
    return at < 0 ? 0 : 37 + static_cast<int>(at);
}

// Every visible top-level window as step-NNN-<objectName>.png; false when one cannot be written.
bool grabWindows(const QDir& out, int step) {
    QCoreApplication::processEvents();
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    windows.removeIf([](const QWidget* w) { return !w->isVisible(); });
    std::sort(windows.begin(), windows.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    QStringList names;  // a second window of one name gets a number after it
    for (QWidget* w : windows) {
        const QString base = w->objectName().isEmpty() ? QStringLiteral("window") : w->objectName();
        const qsizetype seen = names.count(base);
        names.append(base);
        const QString name = seen == 0 ? base : base + QString::number(seen + 1);
        const QString file = out.filePath(QString::asprintf("step-%03d-", step) + name + ".png");
        if (!w->grab().save(file, "PNG")) {
            std::fprintf(stderr, "capture_game: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture_game <folder>\n");
        return 2;
    }
    // The windows are pictured in the program's own look, as the window tests see them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    NoTimers noTimers;
    app.installEventFilter(&noTimers);

    // Absolute: the game makes its own folder the current one.
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QTemporaryDir folder;
    if (!out.mkpath(QStringLiteral(".")) || !folder.isValid()) {
        std::fprintf(stderr, "capture_game: no folder to write in\n");
        return 1;
    }
    QFile settings(QDir(folder.path()).filePath(QStringLiteral("ZelmoraVelk.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(kSettings) < 0) return 1;
    settings.close();

    QStringList script;
    for (const char* line : kScript) script += QString::fromLatin1(line).simplified().split(' ');
    zelmora::SeededRandom random(250);  // this seed deals a Zelmora figure in the game below
    zelmora::FakeClock clock;
    int64_t ticked = 0;  // the clock goes on a second every 64 ticks, as the system clock would
    zelmora::GameController controller(&random, &clock);
    controller.programFolder = folder.path();
    int step = 0;
    bool ended = false;
    controller.askPlayerName = []() -> std::optional<QString> { return QStringLiteral("Велк"); };
    // Another game while the script goes on; the windows stay up for the last pictures.
    controller.askPlayAgain = [&] { return step + 1 < script.size(); };
    controller.endProcess = [&] { ended = true; };

    controller.Form_Load();
    QWidget& mainWindow = controller.window();
    mainWindow.show();
    if (!grabWindows(out, 0)) return 1;
    for (step = 0; step < script.size(); ++step) {
        const QString& word = script[step];
        bool isNumber = false;
        const int ticks = word.toInt(&isNumber);
        if (isNumber) {
            for (int i = 0; i < ticks && !ended; ++i) {
                if (++ticked % 64 == 0) clock.advance();
                controller.tmrDown_Timer();
            }
        } else if (const int key = arrowKey(word)) {
            controller.Form_KeyDown(key);
            controller.Form_KeyUp(key);
        } else {
            std::fprintf(stderr, "capture_game: no step \"%s\"\n", qPrintable(word));
            return 1;
        }
        if (!grabWindows(out, step + 1)) return 1;
    }
    if (!ended) {
        std::fprintf(stderr, "capture_game: the script ended before the game did\n");
        return 1;
    }
    return 0;
}
