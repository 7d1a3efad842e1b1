#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "ui/desktop/PlatformChoice.h"
#include "ui/flow/GameController.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

namespace {

// "--version" prints the version and ends before any window or display is touched.
bool printedVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelmora XII VELK %s\n", ZELMORA_VERSION);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (printedVersion(argc, argv)) return 0;
    // A file-size limit below the records table's size makes the write fail with EFBIG, which
    // the save handles (the old table stays, the result waits), rather than end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    zelmora::choosePlatform();
    zelmora::useQtEventLoop();
    QApplication app(argc, argv);
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    zelmora::GameController controller;
    controller.Form_Load();
    controller.window().show();
    return QApplication::exec();
}
