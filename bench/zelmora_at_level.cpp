// The game as the player starts it, but with its first game at the level given on the command
// line (0 to 10): the process measurements run a fast game with it. Only this program takes
// the level; the game itself has no such switch.
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Colors.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

int main(int argc, char** argv) {
    // As the game's own main: X images in the requests, not in shared memory.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    const int level = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, 10) : 0;
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    zelmora::GameController controller;
    controller.Form_Load();
    // What the level bookkeeping leaves after the level's last rise.
    zelmora::Game& game = controller.game();
    zelmora::MainWindow& window = controller.window();
    game.intLevel = static_cast<int16_t>(level);
    game.intSpeed = static_cast<int16_t>(15 * level);
    window.setCaption(zelmora::Label::Level, "Level # " + std::to_string(level));
    window.setForeColor(zelmora::Label::Level, zelmora::kPalette[static_cast<size_t>(level) + 1]);
    window.show();
    return QApplication::exec();
}
