// The floor beside which the game's process figures are read: a bare Qt window woken 64 times a
// second by the game's own gravity timer, drawing nothing. With --labels it also sets the texts
// of two labels at every tick, as the game does while a figure's time bonus counts down.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "ui/desktop/PlatformChoice.h"
#include "ui/widgets/GravityTimer.h"

int main(int argc, char** argv) {
    zelmora::useQtEventLoop();  // as the game's own main
    QApplication app(argc, argv);
    const bool labels = argc > 1 && std::strcmp(argv[1], "--labels") == 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zelmora floor reference"));
    window.resize(402, 533);  // the game's client area
    QLabel bonus(&window), total(&window);
    bonus.setGeometry(272, 456, 33, 17);
    total.setGeometry(344, 456, 49, 17);
    int count = 0;
    zelmora::GravityTimer timer(&window);
    QObject::connect(&timer, &zelmora::GravityTimer::tick, &window, [&] {
        ++count;
        if (!labels) return;
        bonus.setText(QString::number(200 - count % 201));
        total.setText(QString::number(count));
    });
    timer.setEnabled(true);
    window.show();
    return QApplication::exec();
}
