#include <QApplication>
#include <QStyleFactory>

#include "ui/MainWindow.h"
#include "ui/Twips.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    zelmora::loadDesignFonts();
    zelmora::MainWindow window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
