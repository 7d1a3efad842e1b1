#include <gtest/gtest.h>

#include <QApplication>

#include "ui/widgets/GameStyle.h"
#include "ui/widgets/Twips.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    // The windows are tested in the program's own look: its style and its fonts.
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
