// The game as the player starts it, playing GAMES games (50 unless given) one after another in
// one process, each at level 10 so that it ends in about 2.5 s. The real name dialog and the real
// game-over dialog show at every end and are answered as a player would: OK with the preset name,
// then "Да". At the start of the first game and after each game, once the next one has started,
// a line of the process's memory: resident (VmRSS, RssAnon from /proc/self/status) and the heap
// as the allocator counts it (bytes in use, bytes it holds). After the last game it ends.
#include <malloc.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AtLevel.h"
#include "ui/desktop/PlatformChoice.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/EnterNameDialog.h"
#include "ui/windows/GameOverDialog.h"
#include "ui/windows/MainWindow.h"

namespace {

long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

void report(int games) {
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%5d %8ld %8ld %10.1f %10.1f\n", games, statusKb("VmRSS"), statusKb("RssAnon"),
                static_cast<double>(heap.uordblks + heap.hblkhd) / 1024.0,
                static_cast<double>(heap.arena + heap.hblkhd) / 1024.0);
    std::fflush(stdout);
}

// The first game and every restart begin at level 10.
void startAtLevel10(zelmora::GameController& controller) {
    putAtLevel(controller, 10);
}

// The player at a question: OK with the preset name, "Да" to play again.
void answerQuestions() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* name = qobject_cast<zelmora::EnterNameDialog*>(modal)) name->cmdOk()->click();
    if (auto* over = qobject_cast<zelmora::GameOverDialog*>(modal)) over->cmdYes()->click();
}

}  // namespace

int main(int argc, char** argv) {
    zelmora::useQtEventLoop();  // as the game's own main
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    zelmora::GameController controller;
    int played = 0;
    // The controller's own questions with their dialogs; after each, once the restart is done
    // and the event loop runs again, the next game at level 10 and the figures.
    controller.askPlayAgain = [&controller, &played, games, own = controller.askPlayAgain] {
        const bool again = own();
        ++played;
        QTimer::singleShot(0, &controller, [&controller, &played, games] {
            startAtLevel10(controller);
            report(played);
            if (played >= games) QCoreApplication::exit(0);
        });
        return again;
    };
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, &answerQuestions);
    player.start(50);
    std::printf("games  VmRSS_kB RssAnon_kB heap_used_kB heap_held_kB\n");
    controller.Form_Load();
    startAtLevel10(controller);
    controller.window().show();
    QTimer::singleShot(0, [] { report(0); });
    const int status = QApplication::exec();
    // Ends with the controller and the application still alive, so that a heap profiler counts
    // what the games left behind as never freed.
    std::exit(status);
}
