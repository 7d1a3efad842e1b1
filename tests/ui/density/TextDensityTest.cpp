#include <QBackingStore>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPalette>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenScale.h"
#include "support/LoopTurn.h"
#include "ui/MainWindowFixture.h"
#include "ui/windows/EnterNameDialog.h"
#include "ui/windows/GameOverDialog.h"
#include "ui/windows/HelpWindow.h"

namespace zelmora::testing {
namespace {

int distance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Rows of a picture holding a pixel nearer the text's colour than the back colour, which is the
// picture's commonest: from the first such row to the last.
int inkHeight(const QImage& picture, QRgb text) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb back = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            back = it.key();
            most = it.value();
        }
    int first = -1, last = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
            if (distance(pixel, text) >= distance(pixel, back)) continue;
            if (first < 0) first = y;
            last = y;
            break;
        }
    return first < 0 ? 0 : last - first + 1;
}

// A label drawn one device pixel to the pixel, its font at its own pixel size.
QImage atOwnSize(QLabel* label) {
    QImage picture(label->size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    label->render(&picture);
    return picture;
}

const QString kSample = QStringLiteral("Начать новую игру ? Zelmora 4123");

// The window's plain labels that show their caption on one line, as they stand, and for every
// other font that the window or one of its controls carries, a label in that font with a sample.
std::vector<std::pair<std::string, QLabel*>> linesOf(QWidget* window,
                                                     std::vector<std::unique_ptr<QLabel>>& made) {
    std::vector<std::pair<std::string, QLabel*>> lines;
    QList<QFont> fonts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->window() != window) continue;  // a dialog or side window owned by this one
        auto* label = qobject_cast<QLabel*>(w);
        if (label != nullptr && label->metaObject() == &QLabel::staticMetaObject &&
            !label->text().isEmpty() &&
            QFontMetricsF(label->font()).horizontalAdvance(label->text()) <=
                label->contentsRect().width()) {
            lines.emplace_back(w->objectName().toStdString(), label);
            continue;
        }
        if (!fonts.contains(w->font())) fonts.append(w->font());
    }
    for (const QFont& font : fonts) {
        auto probe = std::make_unique<QLabel>(kSample, window);
        probe->setFont(font);
        probe->setAutoFillBackground(true);
        QPalette colours = probe->palette();
        colours.setColor(QPalette::Window, Qt::black);
        colours.setColor(QPalette::WindowText, Qt::white);
        probe->setPalette(colours);
        probe->resize(probe->sizeHint() + QSize(8, 8));
        lines.emplace_back("a sample in " + font.toString().toStdString(), probe.get());
        made.push_back(std::move(probe));
    }
    return lines;
}

using TextDensityTest = MainWindowFixture;

// Each text's ink on the screen against the same label drawn one device pixel to the pixel, its
// font at its own pixel size: a crisp face is the scale times as tall, while a bitmap face drawn
// at a size it has no strike for keeps its strike's small glyphs, spread over the larger text.
TEST_F(TextDensityTest, EveryWindowsTextGrowsWithTheScreensScale) {
    controller->Form_Load();
    window->show();
    EnterNameDialog name(window);
    GameOverDialog gameOver(window);
    HelpWindow help(window);
    const struct {
        const char* what;
        QWidget* window;
    } cases[] = {
        {"the main window", window},
        {"the records", window->sideWindows().records()},
        {"the statistics", window->sideWindows().statistic()},
        {"the future figures", window->sideWindows().future()},
        {"the name question", &name},
        {"the game-over question", &gameOver},
        {"the help window", &help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.window->show();
        ASSERT_DOUBLE_EQ(c.window->devicePixelRatio(), screenScale);
        std::vector<std::unique_ptr<QLabel>> made;
        for (const auto& [what, label] : linesOf(c.window, made)) {
            SCOPED_TRACE(what);
            const QRgb text = label->palette().color(label->foregroundRole()).rgb();
            const int ownSize = inkHeight(atOwnSize(label), text);
            const QImage onScreen = label->grab().toImage();
            ASSERT_DOUBLE_EQ(onScreen.devicePixelRatio(), screenScale);
            ASSERT_GT(ownSize, 0) << "the text is drawn at all";
            // Hinting may round each size by a pixel: one logical pixel and a twentieth is kept.
            const double expected = ownSize * screenScale;
            EXPECT_NEAR(inkHeight(onScreen, text), expected, screenScale + expected / 20)
                << "drawn in " << QFontInfo(label->font()).family().toStdString() << " at "
                << QFontInfo(label->font()).pixelSize() << " px";
        }
    }
}

// The captions and the well that change at every tick are drawn in part only, at whatever scale:
// the screen then shows what painting the whole window afresh puts there.
TEST_F(TextDensityTest, SmallRepaintsLeaveOnScreenWhatAWholeRepaintShows) {
    startShownAndActive();
    window->setTimer(Timer::Down, false);
    QApplication::processEvents();
    const auto tick = [&] { emit ui().tmrDown->tick(); };
    // The offscreen screen shows the window's backing store (its own grabWindow keeps only a
    // logical size of the device pixels).
    const auto onScreen = [&] {
        turnEventLoop();
        const QPaintDevice* store = window->backingStore()->paintDevice();
        if (store == nullptr || store->devType() != QInternal::Image) return QImage();
        // A copy: the store's image shares the pixels that later paints change.
        return static_cast<const QImage*>(store)->copy().convertToFormat(QImage::Format_RGB32);
    };
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a tick with the time bonus running", [&] { tick(); }},
        {"a fall step",
         [&] {
             position().intTicks(149);
             tick();
         }},
        {"a move to the left",
         [&] {
             controller->Form_KeyDown(37);
             controller->Form_KeyUp(37);
         }},
        {"a drop to the landing",
         [&] {
             controller->Form_KeyDown(40);
             for (int i = 0; i < 40 && !ui().cmdDown->isEnabled(); ++i) tick();
         }},
    };
    QImage before = onScreen();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        EXPECT_FALSE(screen == before) << "the step changes what shows";
        before = screen;
        window->repaint();
        EXPECT_TRUE(screen == onScreen());
    }
}

}  // namespace
}  // namespace zelmora::testing
