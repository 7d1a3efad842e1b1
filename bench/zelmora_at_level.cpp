// The game as the player starts it, but with its first game at the level given on the command
// line (0 to 10): the process measurements run a fast game with it. Only this program takes
// the level; the game itself has no such switch.
//
// With "landing" instead of a level the game runs at level 0 and the falling figure is put on the
// row where it lands after every 20th tick, so that the tick after lands it: a landing every 20
// ticks, the time bonus counting down between, without the falls that lead to it.
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "AtLevel.h"
#include "support/GamePosition.h"
#include "ui/desktop/PlatformChoice.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

int main(int argc, char** argv) {
    zelmora::useQtEventLoop();  // as the game's own main
    QApplication app(argc, argv);
    const bool landings = argc > 1 && std::string(argv[1]) == "landing";
    const int level = argc > 1 && !landings ? std::clamp(std::atoi(argv[1]), 0, 10) : 0;
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    zelmora::GameController controller;
    controller.Form_Load();
    putAtLevel(controller, level);
    const zelmora::Game& game = controller.game();
    zelmora::MainWindow& window = controller.window();
    zelmora::GamePosition position(controller.game());
    if (landings) {
        constexpr int kLandingEvery = 20;
        QObject::connect(window.ui().tmrDown, &zelmora::GravityTimer::tick, &window,
                         [&game, &position, ticks = 0]() mutable {
                             if (++ticks % kLandingEvery != kLandingEvery - 1) return;
                             while (game.Enable_Move_Down()) position.bytY(game.bytY() + 1);
                             // Past any level's fall: the next tick's step finds no room.
                             position.intTicks(1000);
                         });
    }
    window.show();
    return QApplication::exec();
}
