#include <QApplication>

#include "ui/GameStyle.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(new zelmora::GameStyle);
    zelmora::loadDesignFonts();
    zelmora::MainWindow window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
