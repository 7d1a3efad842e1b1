#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "support/LoopTurn.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/ControlLook.h"
#include "ui/widgets/DirectRepaint.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/PadButton.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/WellCanvas.h"
#include "ui/widgets/WindowPut.h"

namespace zelmora::testing {
namespace {

constexpr Color kGrid = 0x00AFAF96;

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// What a shown window's repaints have left on the screen once the event loop has turned.
QImage onScreenOf(QWidget& window) {
    turnEventLoop();
    return rgb(QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage());
}

// The window shown and playing, its ticks delivered by the test.
class RepaintTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        // Stopped before the window is shown: on a loaded machine the wait for its exposure
        // would let the gravity timer tick, and every game played here would start elsewhere.
        window->setTimer(Timer::Down, false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
    }
    void tick() { emit ui().tmrDown->tick(); }
    // What the window's small repaints have left on the screen, and what painting the whole
    // window afresh gives.
    QImage onScreen() { return onScreenOf(*window); }
    QImage wholeRepaint() { return rgb(window->grab().toImage()); }

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // A short game: each step changes a few things and is repainted in part only: a caption, a
    // button's colour over its frame, a few cells of the well, the whole well at a landing.
    std::vector<Step> scriptedSteps() {
        return {
            {"a tick with the time bonus running", [this] { tick(); }},
            {"ten ticks",
             [this] {
                 for (int i = 0; i < 10; ++i) tick();
             }},
            {"a move to the left, held", [this] { controller->Form_KeyDown(37); }},
            {"its release", [this] { controller->Form_KeyUp(37); }},
            {"a turn, held", [this] { controller->Form_KeyDown(38); }},
            {"its release", [this] { controller->Form_KeyUp(38); }},
            {"a move to the right and its release",
             [this] {
                 controller->Form_KeyDown(39);
                 controller->Form_KeyUp(39);
             }},
            {"a fall step",
             [this] {
                 position().intTicks(149);
                 tick();
             }},
            {"a drop to the landing",
             [this] {
                 controller->Form_KeyDown(40);
                 for (int i = 0; i < 40 && !ui().cmdDown->isEnabled(); ++i) tick();
             }},
            {"the next figure's first ticks",
             [this] {
                 for (int i = 0; i < 5; ++i) tick();
             }},
            {"the pause", [this] { ui().chkPause->setChecked(true); }},
            {"the end of the pause", [this] { ui().chkPause->setChecked(false); }},
        };
    }
};

TEST_F(RepaintTest, SmallRepaintsLeaveOnScreenWhatAWholeRepaintShows) {
    for (const Step& step : scriptedSteps()) {
        SCOPED_TRACE(step.what);
        step.act();
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == wholeRepaint());
    }
}

// A second game beside the test's own, set up and played as the fixture's.
class AnotherGame final : public RepaintTest {
  public:
    AnotherGame() { SetUp(); }
    void TestBody() override {}
    using RepaintTest::onScreen;
    using RepaintTest::scriptedSteps;
    using RepaintTest::window;
};

// Counts the paint events Qt delivers to any widget.
class PaintCount final : public QObject {
  public:
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The same game played with the widgets' direct repaints switched off, as ZELMORA_QT_REPAINT=1
// does: every change then goes through Qt's repaints, and every step leaves on the screen the
// very pixels the direct repaints left there.
TEST_F(RepaintTest, WithTheDirectRepaintsOffEveryStepShowsWhatTheyShow) {
    ASSERT_TRUE(DirectRepaint::enabled());
    const auto play = [](const std::vector<Step>& steps, auto&& screenOf) {
        std::vector<QImage> screens;
        PaintCount count;
        for (const Step& step : steps) {
            step.act();
            screens.push_back(screenOf());
        }
        return std::pair(screens, count.paints);
    };
    const auto [direct, directPaints] = play(scriptedSteps(), [this] { return onScreen(); });
    window->hide();

    DirectRepaint::setEnabled(false);
    const struct SwitchBackOn {
        ~SwitchBackOn() { DirectRepaint::setEnabled(true); }
    } switchBackOn;
    AnotherGame viaQt;
    ASSERT_FALSE(viaQt.HasFatalFailure());
    const auto [repainted, qtPaints] =
        play(viaQt.scriptedSteps(), [&viaQt] { return viaQt.onScreen(); });

    // The shortcuts were taken in the first game and not in the second.
    EXPECT_GT(qtPaints, directPaints);
    const std::vector<Step> steps = scriptedSteps();
    ASSERT_EQ(direct.size(), steps.size());
    ASSERT_EQ(repainted.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        ASSERT_FALSE(direct[i].isNull());
        EXPECT_TRUE(repainted[i] == direct[i]);
    }
}

// The regions of the paint events Qt delivers to one widget.
class PaintRegions final : public QObject {
  public:
    explicit PaintRegions(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~PaintRegions() override { widget_.removeEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

  private:
    QWidget& widget_;
};

// A landing redraws the well and the next figure in its circle: both are drawn straight into the
// window, so the turn's one flush puts them on the screen with the captions. (A caption that lets
// the window show through, the standing's, still goes through Qt's repaint when it changes.)
TEST_F(RepaintTest, ALandingDrawsTheWellAndTheNextFigureWithoutARepaintOfQts) {
    const Game& g = game();
    tick();
    turnEventLoop();
    while (g.Enable_Move_Down()) position().bytY(static_cast<uint8_t>(g.bytY() + 1));
    position().intTicks(1000);  // past the fall's count: the next tick lands the figure
    const int landingRow = g.bytY();
    PaintRegions well(*ui().picZelmora), surface(*window), circle(*ui().shpTwo);
    tick();
    ASSERT_LT(g.bytY(), landingRow) << "the figure landed and the next one came in";
    const QImage screen = onScreen();
    EXPECT_FALSE(well.painted.intersects(ui().picZelmora->innerRect()));
    EXPECT_FALSE(surface.painted.intersects(window->nextFigureRect()));
    EXPECT_TRUE(circle.painted.isEmpty());
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen == wholeRepaint());
}

// A fall step and a move before the window paints: the well's region is two rectangles a cell
// apart each way, united, and every rectangle of it reaches the screen.
TEST_F(RepaintTest, AFallStepAndAMovePaintedTogetherLeaveOnScreenWhatAWholeRepaintShows) {
    const Game& g = game();
    const auto fallStep = [&] {
        position().intTicks(149);
        tick();
    };
    // Clear of the top row, and the well holding the focus that the keys give it.
    fallStep();
    fallStep();
    controller->Form_KeyDown(39);
    controller->Form_KeyUp(39);
    QApplication::processEvents();
    const int column = g.bytX(), row = g.bytY();
    fallStep();
    controller->Form_KeyDown(37);
    controller->Form_KeyUp(37);
    ASSERT_EQ(g.bytX(), column - 1);
    ASSERT_EQ(g.bytY(), row + 1);
    const QImage screen = onScreen();
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen == wholeRepaint());
}

// On X the direct repaints go straight to the window, past the copy of the window that Qt keeps
// on the server and shows again at an expose. A window put over the game and taken away again
// has the game show, from that copy, what it showed before: the captions, the figure moved and
// fallen, not what the copy held when Qt last flushed it itself.
TEST_F(RepaintTest, AWindowOverTheGameTakenAwayLeavesWhatTheGameShowed) {
    const auto fallStep = [&] {
        position().intTicks(149);
        tick();
    };
    for (int i = 0; i < 10; ++i) tick();
    fallStep();
    controller->Form_KeyDown(39);
    controller->Form_KeyUp(39);
    fallStep();
    ASSERT_TRUE(onScreen() == wholeRepaint());

    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    cover.setPalette(palette);
    cover.setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    turnEventLoop();
    cover.hide();
    // The expose reaches the game's window from the server in its own time.
    QImage screen;
    for (int i = 0; i < 100; ++i) {
        screen = onScreen();
        if (screen == wholeRepaint()) break;
        QTest::qWait(20);
    }
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen == wholeRepaint());
}

// Where Qt flushes the store through X's shared memory, the turn's direct repaints go straight
// to the window; elsewhere (offscreen, or X without shared memory, as over a network) the
// store's own flush sends them. A check that never lets them through costs nothing on the
// screen, only this.
TEST_F(RepaintTest, TheTurnsRepaintsGoStraightToTheWindowWhereTheServerSharesTheStore) {
    const bool sharedX = QGuiApplication::platformName() == QLatin1String("xcb") &&
                         !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    QPaintDevice* device = window->backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    EXPECT_EQ(putsOnWindow(*window->windowHandle(), *static_cast<const QImage*>(device)), sharedX);
}

// A canvas wiped and drawn again repaints only where the new picture differs from the old one:
// whatever moved, the screen then shows what painting the canvas afresh shows.
TEST(WellCanvasRepaints, AfterAClearLeaveOnScreenWhatAWholeRepaintShows) {
    // Cells of a 15 x 31 grid of 250 units, as (column, row).
    using Cells = std::vector<std::pair<int, int>>;
    const auto bottomRows = [] {
        Cells cells;
        for (int row = 28; row < 31; ++row)
            for (int column = 0; column < 15; ++column) cells.emplace_back(column, row);
        return cells;
    };
    const struct Case {
        const char* what;
        Cells before, after;
        Color back = kBlack;
    } cases[] = {
        {"the bottom rows cleared", bottomRows(), {}},
        {"the bottom rows filled", {}, bottomRows()},
        {"everything a row lower",
         {{3, 4}, {4, 4}, {14, 20}, {0, 29}},
         {{3, 5}, {4, 5}, {14, 21}, {0, 30}}},
        {"two far apart cells changed", {{0, 0}}, {{14, 30}}},
        {"the right column only", {{14, 10}}, {{14, 11}}},
        {"the same picture", {{5, 5}, {6, 5}}, {{5, 5}, {6, 5}}},
        {"another back colour", {{5, 5}}, {{5, 5}}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(300, 560);
        WellCanvas canvas(&window);
        canvas.setGeometry(10, 10, 233, 433);
        canvas.setScale(15 * 250, 31 * 250);
        const auto draw = [&](const Cells& cells) {
            canvas.clear();
            for (int x = 0; x <= 15 * 250; x += 250) canvas.line(x, 0, x, 31 * 250, kGrid);
            for (int y = 0; y <= 31 * 250; y += 250) canvas.line(0, y, 15 * 250, y, kGrid);
            for (const auto& [column, row] : cells)
                canvas.solidBox(column * 250 + 28, row * 250 + 28, column * 250 + 222,
                                row * 250 + 222, kYellow);
        };
        draw(c.before);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        if (c.back != kBlack) canvas.setBackColor(c.back);
        draw(c.after);
        // The comparison after the drawing, then the repaint it asks for.
        const QImage screen = onScreenOf(window);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == rgb(window.grab().toImage()));
    }
}

// A box is drawn again unless every pixel of it already shows as drawn: a line through part of
// it (a row, a column, the inside of a framed box) is covered by the box drawn once more.
TEST(WellCanvasRepaints, ABoxDrawnOverAPartlyChangedOneCoversTheChange) {
    const struct Case {
        const char* what;
        bool framed;
        double x1, y1, x2, y2;  // the line, in the canvas's units
    } cases[] = {
        {"a column through a solid box", false, 1375, 1300, 1375, 1450},
        {"a row through a solid box", false, 1300, 1375, 1450, 1375},
        {"a column through a framed box's inside", true, 1375, 1300, 1375, 1450},
        {"a column along a framed box's right border", true, 1470, 1300, 1470, 1450},
    };
    const auto canvasWithBox = [](QWidget& window, bool framed) {
        auto* canvas = new WellCanvas(&window);
        canvas->setGeometry(0, 0, 233, 433);
        canvas->setScale(15 * 250, 31 * 250);
        canvas->clear();
        if (framed)
            canvas->box(1278, 1278, 1472, 1472, kYellow);
        else
            canvas->solidBox(1278, 1278, 1472, 1472, kYellow);
        return canvas;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window, reference;
        WellCanvas* canvas = canvasWithBox(window, c.framed);
        const QImage once = canvasWithBox(reference, c.framed)->picture();
        canvas->line(c.x1, c.y1, c.x2, c.y2, kGrid);
        ASSERT_FALSE(canvas->picture() == once);
        if (c.framed)
            canvas->box(1278, 1278, 1472, 1472, kYellow);
        else
            canvas->solidBox(1278, 1278, 1472, 1472, kYellow);
        EXPECT_TRUE(canvas->picture() == once);
    }
}

// A caption drawn straight into the window's backing store leaves the widgets over it as they
// show: an opaque one keeps its own pixels, and under one that lets the label show through the
// label is repainted the usual way, the other widget drawn over it.
// A caption label in a window and a label over it in the widgets' order, as the main window's
// captions and the controls beside them.
struct CaptionAndCover {
    QWidget window;
    CaptionLabel caption{QStringLiteral("0"), &window};
    QLabel cover{QStringLiteral("88"), &window};

    CaptionAndCover(int width, const QRect& coverAt) {
        window.resize(width, 60);
        caption.setGeometry(10, 10, 80, 30);
        caption.setFont(designFont(FontFace::Tahoma, 18, {.bold = true}));
        caption.setAutoFillBackground(true);
        cover.setGeometry(coverAt);
        cover.setAutoFillBackground(true);
    }
};

void colour(QLabel& label, QColor back, QColor fore) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, back);
    colours.setColor(QPalette::WindowText, fore);
    label.setPalette(colours);
}

TEST(DirectRepaints, LeaveTheWidgetsOverTheLabelAsTheyShow) {
    const struct Case {
        const char* what;
        bool coverOpaque;
    } cases[] = {{"an opaque label over its right half", true},
                 {"a label without a background over its right half", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionAndCover widgets(200, {50, 5, 60, 40});
        colour(widgets.caption, Qt::black, QColor(0, 192, 0));
        widgets.cover.setFont(widgets.caption.font());
        widgets.cover.setAutoFillBackground(c.coverOpaque);
        colour(widgets.cover, Qt::red, Qt::yellow);
        widgets.cover.raise();
        widgets.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widgets.window));
        QApplication::processEvents();
        widgets.caption.setCaption(QStringLiteral("123456"));
        const QImage screen = onScreenOf(widgets.window);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == rgb(widgets.window.grab().toImage()));
    }
}

// What the walk over the widgets decided for a label is decided again when a widget over it
// changes: a label drawn straight into the store once, then another widget put over it, the
// next caption leaves that widget as it shows.
TEST(DirectRepaints, FollowAWidgetPutOverTheLabelAfterTheFirstPaint) {
    const struct Case {
        const char* what;
        QRect before;        // the other widget's place, over the label in the widgets' order
        bool beneath;        // the other widget beneath the label in the widgets' order at first
        bool hiddenAtFirst;  // the other widget hidden at first
        std::function<void(QLabel& cover)> put;
    } cases[] = {
        {"moved over it", {120, 5, 60, 40}, false, false, [](QLabel& cover) { cover.move(50, 5); }},
        {"resized over it",
         {0, 0, 8, 8},
         false,
         false,
         [](QLabel& cover) { cover.resize(60, 40); }},
        {"shown over it", {50, 5, 60, 40}, false, true, [](QLabel& cover) { cover.show(); }},
        {"raised over it", {50, 5, 60, 40}, true, false, [](QLabel& cover) { cover.raise(); }},
        {"over it, its fill switched off",
         {50, 5, 60, 40},
         false,
         false,
         [](QLabel& cover) { cover.setAutoFillBackground(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionAndCover widgets(220, c.before);
        QPalette red = widgets.cover.palette();
        red.setColor(QPalette::Window, Qt::red);
        widgets.cover.setPalette(red);
        if (c.beneath) widgets.cover.lower();
        if (c.hiddenAtFirst) widgets.cover.hide();
        widgets.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widgets.window));
        QApplication::processEvents();
        widgets.caption.setCaption(QStringLiteral("1"));
        ASSERT_TRUE(onScreenOf(widgets.window) == rgb(widgets.window.grab().toImage()));
        c.put(widgets.cover);
        QApplication::processEvents();
        widgets.caption.setCaption(QStringLiteral("123456"));
        const QImage screen = onScreenOf(widgets.window);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == rgb(widgets.window.grab().toImage()));
    }
}

// A pad button's new colour reaches the screen as a repaint of the button would put it there,
// also when its face leaves the corners to what lies beneath (a style with round buttons), and
// again when the colour comes back.
TEST(DirectRepaints, ShowAPadButtonsNewColourAsARepaintDoes) {
    constexpr Color kGrey = 0x00808080;  // the pad's own colour
    GameStyle game;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    const struct Case {
        const char* what;
        QStyle* style;
    } cases[] = {{"a face that covers its place", &game},
                 {"a face with round corners", fusion.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(120, 60);
        window.setAutoFillBackground(true);
        setBackColor(&window, kBlue);
        PadButton button(QStringLiteral("<"), &window);
        button.setStyle(c.style);
        button.setGeometry(10, 10, 33, 17);
        setBackColor(&button, kGrey);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        for (const Color colour : {kGreen, kGrey, kGreen}) {
            button.setFaceColor(colour);
            const QImage screen = onScreenOf(window);
            ASSERT_FALSE(screen.isNull());
            EXPECT_TRUE(screen == rgb(window.grab().toImage()));
        }
    }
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

// Captions laid out ahead, all at the first of them shown, show as Qt's label shows each.
TEST(CaptionLabels, ShowEachComingCaptionAsQtsLabelDoes) {
    QWidget window;
    window.resize(200, 60);
    CaptionLabel ours(QString(), &window);
    QLabel qts(&window);
    for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(designFont(FontFace::Tahoma, 8.25, {.bold = true}));
        label->resize(33, 17);
        label->setAutoFillBackground(true);
    }
    const QStringList countdown = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("8"),
                                   QStringLiteral("7")};
    ours.setComingCaptions(countdown);
    for (const QString& caption : countdown) {
        SCOPED_TRACE(caption.toStdString());
        ours.setCaption(caption);
        qts.setText(caption);
        EXPECT_EQ(ours.text(), caption);
        EXPECT_TRUE(rgb(ours.grab().toImage()) == rgb(qts.grab().toImage()));
    }
}

}  // namespace
}  // namespace zelmora::testing
