#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <cstring>

#include "ScreenScale.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
double screenScale = 1.0;
}

// The screen's scale comes as --scale=S and must be set before the application exists, so each
// scale is a run of its own.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            zelmora::testing::screenScale = QByteArray(argv[i] + 8).toDouble();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(zelmora::testing::screenScale));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
