#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <functional>

#include "MainWindowFixture.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The window shown and playing, its ticks delivered by the test.
class RepaintTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->setTimer(Timer::Down, false);
        QApplication::processEvents();
    }
    void tick() { emit ui().tmrDown->tick(); }
    // What the window's small repaints have left on the screen, and what painting the whole
    // window afresh gives.
    QImage onScreen() {
        QApplication::processEvents();
        return rgb(QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage());
    }
    QImage wholeRepaint() { return rgb(window->grab().toImage()); }
};

// Each step changes a few things and is repainted in part only: a caption, a button's colour
// over its frame, a few cells of the well, the whole well at a landing.
TEST_F(RepaintTest, SmallRepaintsLeaveOnScreenWhatAWholeRepaintShows) {
    Game& g = game();
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a tick with the time bonus running", [&] { tick(); }},
        {"ten ticks",
         [&] {
             for (int i = 0; i < 10; ++i) tick();
         }},
        {"a move to the left, held", [&] { controller->Form_KeyDown(37); }},
        {"its release", [&] { controller->Form_KeyUp(37); }},
        {"a turn, held", [&] { controller->Form_KeyDown(38); }},
        {"its release", [&] { controller->Form_KeyUp(38); }},
        {"a move to the right and its release",
         [&] {
             controller->Form_KeyDown(39);
             controller->Form_KeyUp(39);
         }},
        {"a fall step",
         [&] {
             g.intTicks = 149;
             tick();
         }},
        {"a drop to the landing",
         [&] {
             controller->Form_KeyDown(40);
             for (int i = 0; i < 40 && !ui().cmdDown->isEnabled(); ++i) tick();
         }},
        {"the next figure's first ticks",
         [&] {
             for (int i = 0; i < 5; ++i) tick();
         }},
        {"the pause", [&] { ui().chkPause->setChecked(true); }},
        {"the end of the pause", [&] { ui().chkPause->setChecked(false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == wholeRepaint());
    }
}

// A fall step and a move before the window paints: the well's region is two rectangles a cell
// apart each way, united, and every rectangle of it reaches the screen.
TEST_F(RepaintTest, AFallStepAndAMovePaintedTogetherLeaveOnScreenWhatAWholeRepaintShows) {
    Game& g = game();
    const auto fallStep = [&] {
        g.intTicks = 149;
        tick();
    };
    // Clear of the top row, and the well holding the focus that the keys give it.
    fallStep();
    fallStep();
    controller->Form_KeyDown(39);
    controller->Form_KeyUp(39);
    QApplication::processEvents();
    const int column = g.bytX, row = g.bytY;
    fallStep();
    controller->Form_KeyDown(37);
    controller->Form_KeyUp(37);
    ASSERT_EQ(g.bytX, column - 1);
    ASSERT_EQ(g.bytY, row + 1);
    const QImage screen = onScreen();
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen == wholeRepaint());
}

// The labels of the main window draw their text themselves: the same pixels as Qt's label with
// the same text, font, colours, alignment and word wrap.
TEST(CaptionLabels, PaintTheSamePixelsAsQtsLabel) {
    const struct Case {
        const char* text;
        Qt::Alignment alignment;
        QSize size;
        double points;
    } cases[] = {
        {"137", Qt::AlignHCenter, {33, 17}, 8.25},
        {"Level # 10", Qt::AlignHCenter, {129, 33}, 18},
        {"Time Bonus :", Qt::AlignRight, {81, 17}, 8.25},
        {"  Zelmora Bonus : 25000", Qt::AlignHCenter, {145, 17}, 8.25},
        {"This Is Zelmora Bonus 25000 у.е.", Qt::AlignHCenter, {113, 25}, 8.25},
        {"1-Lines*3 = 825", Qt::AlignLeft, {129, 17}, 8.25},
        {"", Qt::AlignLeft, {129, 17}, 8.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QWidget window;
        window.resize(200, 60);
        CaptionLabel ours(QString::fromUtf8(c.text), &window);
        QLabel qts(QString::fromUtf8(c.text), &window);
        for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) {
            label->setWordWrap(true);
            label->setAlignment(c.alignment | Qt::AlignTop);
            label->setFont(designFont(FontFace::Tahoma, c.points, {.bold = true}));
            label->resize(c.size);
            label->setAutoFillBackground(true);
            QPalette colours = label->palette();
            colours.setColor(QPalette::Window, Qt::black);
            colours.setColor(QPalette::WindowText, QColor(0, 192, 0));
            label->setPalette(colours);
        }
        const auto same = [&] { return rgb(ours.grab().toImage()) == rgb(qts.grab().toImage()); };
        EXPECT_TRUE(same()) << "first paint";
        // A caption painted before and shown again comes from the label's own store.
        for (int again = 1; again <= 2; ++again) {
            ours.setText(QStringLiteral("0"));
            ours.grab();
            ours.setText(QString::fromUtf8(c.text));
            EXPECT_TRUE(same()) << "painted again, " << again;
        }
        for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) {
            QPalette colours = label->palette();
            colours.setColor(QPalette::WindowText, Qt::yellow);
            label->setPalette(colours);
        }
        EXPECT_TRUE(same()) << "in another colour";
        ours.setEnabled(false);
        qts.setEnabled(false);
        EXPECT_TRUE(same()) << "disabled";
        ours.setFont(designFont(FontFace::Tahoma, 11.25, {.bold = true}));
        qts.setFont(ours.font());
        EXPECT_TRUE(same()) << "in another font";
    }
}

}  // namespace
}  // namespace zelmora::testing
