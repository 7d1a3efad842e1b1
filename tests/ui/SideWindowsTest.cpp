#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <string>

#include "engine/Figures.h"
#include "ui/desktop/MotifHints.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/FutureWindow.h"
#include "ui/windows/RecordsWindow.h"
#include "ui/windows/StatisticWindow.h"

namespace zelmora {
namespace {

// QImage::pixel returns 0xAARRGGBB with full alpha for an opaque image, so the FF in front is
// needed for the comparisons to match.
constexpr QRgb kYellowPixel = 0xFFFFFF00;
constexpr QRgb kGreyPixel = 0xFF787878;
constexpr QRgb kCanvasPixel = 0xFF404040;

// The outline of position p (1..16, column by column) of queue slot s in canvas pixels, both
// corners on the line.
QRect boxOf(int s, int p) {
    // Slot 4, position 6: x is (5 / 4 + 1) * 250 = 500 and y is (5 % 4 + 1) * 250 + 1200 = 1700,
    // so the box runs from (528, 1728) to (722, 1922) twips.
    const int x = ((p - 1) / 4 + 1) * 250;
    const int y = ((p - 1) % 4 + 1) * 250 + (s - 3) * 1200;
    // Built from two points, a QRect includes both, so bottomRight() gives back exactly the second
    // corner. The two-argument form with a size would need one pixel more each way.
    return QRect(QPoint(twipsToPixels(x + 28), twipsToPixels(y + 28)),
                 QPoint(twipsToPixels(x + 222), twipsToPixels(y + 222)));
}
// This pixel lies on the outline, so its colour alone tells whether the position is drawn as a
// cell.
QPoint cornerOf(int s, int p) {
    return boxOf(s, p).topLeft();
}

// Slots 1 and 2 hold figures that differ from each other, while the checks look at slots 3 to 5
// only. Slot 0 keeps its default value.
std::array<FigureSlot, 6> queueOf(std::string s3, std::string s4, std::string s5) {
    std::array<FigureSlot, 6> queue{};
    queue[1].strFIG = std::string(kPatterns[0]);
    queue[2].strFIG = std::string(kPatterns[1]);
    queue[3].strFIG = std::move(s3);
    queue[4].strFIG = std::move(s4);
    queue[5].strFIG = std::move(s5);
    return queue;
}

// Checks every position of the three slots against their patterns: the outline in yellow or
// grey, the inside left as the background.
void expectFigures(const QImage& canvas, const std::array<FigureSlot, 6>& queue, QPoint shift) {
    // The shift moves the expected boxes when the image is a grab of the window instead of the
    // canvas itself. Patterns passed here need all 16 characters, because each position is read
    // without a length check.
    for (int s = 3; s <= 5; ++s) {
        for (int p = 1; p <= 16; ++p) {
            SCOPED_TRACE("slot " + std::to_string(s) + " position " + std::to_string(p));
            const bool cell =
                queue[static_cast<size_t>(s)].strFIG[static_cast<size_t>(p - 1)] == '1';
            const QRect box = boxOf(s, p).translated(shift);
            const QRgb outline = cell ? kYellowPixel : kGreyPixel;
            EXPECT_EQ(canvas.pixel(box.topLeft()), outline);
            EXPECT_EQ(canvas.pixel(box.bottomRight()), outline);
            EXPECT_EQ(canvas.pixel(box.center()), kCanvasPixel);
            // The pixels diagonally outside two corners must be background, which catches an
            // outline that is too thick or one pixel off. Neighbouring boxes are 56 twips apart
            // (222 to 278), so these pixels fall in the gap.
            EXPECT_EQ(canvas.pixel(box.topLeft() - QPoint(1, 1)), kCanvasPixel);
            EXPECT_EQ(canvas.pixel(box.bottomRight() + QPoint(1, 1)), kCanvasPixel);
        }
    }
}

TEST(FutureWindow, DrawsTheSuperFigureColumnByColumnInYellowAndTheRestInGrey) {
    FutureWindow window(nullptr);
    const auto queue =
        queueOf(std::string(kSuperPattern), std::string(kPatterns[2]), "0000000000000000");
    window.Draw_Future(queue);
    const QImage canvas = window.picFuture()->pixmap().toImage();
    expectFigures(canvas, queue, {});

    // Positions 2, 3, 10 and 11 are the holes of the super figure.
    for (int p : {2, 3, 10, 11}) EXPECT_EQ(canvas.pixel(cornerOf(3, p)), kGreyPixel) << p;
    // The positions are written out because expectFigures takes its expectation from the same
    // pattern constant and would follow a change in it. Positions 1 to 4 are the left column, so a
    // row-by-row drawing would fail here.
    for (int p : {1, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16})
        EXPECT_EQ(canvas.pixel(cornerOf(3, p)), kYellowPixel) << p;
}

TEST(FutureWindow, RedrawsWholeWhileHiddenAndShowsTheCanvasRaisedBy120Twips) {
    QWidget main;
    FutureWindow window(&main);
    // This first picture leaves yellow outlines in all three slots. The second drawing must turn
    // those outside its own figures grey, even though the window has not been shown.
    window.Draw_Future(queueOf(std::string(kSuperPattern), std::string(kSuperPattern),
                               std::string(kSuperPattern)));
    const auto queue =
        queueOf(std::string(kPatterns[3]), std::string(kPatterns[4]), std::string(kPatterns[5]));
    window.Draw_Future(queue);
    ASSERT_FALSE(window.isVisible());
    expectFigures(window.picFuture()->pixmap().toImage(), queue, {});

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(101, 248));
    // 120 twips are 8 pixels, so everything on the canvas appears 8 rows higher in the window. The
    // canvas is 248 rows high and ends at row 239, leaving rows 240 to 247 uncovered.
    expectFigures(shown, queue, {0, -8});
    // The bottom strip below the canvas is the window's own background.
    EXPECT_NE(shown.pixel(50, 247), kCanvasPixel);
    EXPECT_EQ(shown.pixel(50, 239), kCanvasPixel);
}

TEST(FutureWindow, PaintsAShortPatternGreyWhereItHasNoCharacters) {
    FutureWindow window(nullptr);
    // "11" fills positions 1 and 2 and leaves 3 without a character; the empty pattern has none at
    // all. expectFigures cannot be used here, as it would read past the end of these strings.
    window.Draw_Future(queueOf("11", "", "1111111111111111"));
    const QImage canvas = window.picFuture()->pixmap().toImage();
    EXPECT_EQ(canvas.pixel(cornerOf(3, 2)), kYellowPixel);
    EXPECT_EQ(canvas.pixel(cornerOf(3, 3)), kGreyPixel);
    EXPECT_EQ(canvas.pixel(cornerOf(4, 1)), kGreyPixel);
    EXPECT_EQ(canvas.pixel(cornerOf(5, 16)), kYellowPixel);
}

// Records the answer a window gave to a close request.
template <class Window>
struct Probe : Window {
    using Window::Window;
    bool lastCloseAccepted = false;
    // The window's own handler has to run first, since it decides whether the event is accepted;
    // read earlier, the flag would still have its initial value.
    void closeEvent(QCloseEvent* event) override {
        Window::closeEvent(event);
        lastCloseAccepted = event->isAccepted();
    }
};

// Holds no state; the typed suite needs a fixture template to create each test once for every
// listed window class, which the bodies see as TypeParam.
template <class Window>
class SideWindow : public ::testing::Test {};
using SideWindowTypes = ::testing::Types<RecordsWindow, StatisticWindow, FutureWindow>;
TYPED_TEST_SUITE(SideWindow, SideWindowTypes);

TYPED_TEST(SideWindow, IsAFixedToolWindowWithoutBoxes) {
    QWidget main;
    TypeParam window(&main);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                               Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;
    // The title bar's hints say so whole: a caption, no box, no window menu.
    const MotifHints titleOnly{
        MotifHints::kFunctions | MotifHints::kDecorations, MotifHints::kMove | MotifHints::kResize,
        MotifHints::kBorder | MotifHints::kResizeHandle | MotifHints::kTitle};
    EXPECT_EQ(toolWindowMotifHints(flags), titleOnly);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.isVisible());
}

TYPED_TEST(SideWindow, HidesOnAForeignCloseAndClosesOnlyWhenTheProgramUnloadsIt) {
    QWidget main;
    Probe<TypeParam> window(&main);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // close() returns false when the event is refused. Qt does not hide the window in that case,
    // so its disappearance comes from the window's own handling.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.lastCloseAccepted);
    EXPECT_FALSE(window.isVisible());

    window.show();
    // A QCloseEvent starts out accepted, so a false afterwards means that the window refused it.
    // sendEvent delivers it at once, and the answer can be read straight away.
    QCloseEvent fromSystem;
    QApplication::sendEvent(&window, &fromSystem);
    EXPECT_FALSE(fromSystem.isAccepted());
    EXPECT_FALSE(window.isVisible());

    window.show();
    // The earlier refusals left lastCloseAccepted false, so true here shows that a new close event
    // passed through the handler and was accepted.
    window.unloadByProgram();
    EXPECT_TRUE(window.lastCloseAccepted);
    EXPECT_FALSE(window.isVisible());
}

TEST(SideWindows, HaveTheirCaptionsSizesAndChildrenFillingThem) {
    QWidget main;
    RecordsWindow records(&main);
    StatisticWindow statistic(&main);
    FutureWindow future(&main);
    struct Case {
        QWidget* window;
        const char* name;
        const char* caption;
        QSize client;
        QWidget* child;
        const char* childName;
        QRect childPlace;
    } cases[] = {
        {&records,
         "frmZelmoraFathers",
         "The Best Of The Zelmora",
         {198, 357},
         records.lstTable(),
         "lstTable",
         {0, 0, 198, 357}},
        {&statistic,
         "frmStatistic",
         "Statistic",
         {152, 213},
         statistic.lstStatistic(),
         "lstStatistic",
         {0, 0, 152, 213}},
        {&future,
         "frmFuture",
         "Future",
         {101, 248},
         future.picFuture(),
         "picFuture",
         {0, -8, 101, 248}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.window->objectName(), c.name);
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        EXPECT_EQ(c.window->size(), c.client);
        EXPECT_EQ(c.child->objectName(), c.childName);
        EXPECT_EQ(c.child->geometry(), c.childPlace);
    }
    // Mouse events pass through the canvas to the window beneath, which is how a click on the
    // picture reaches FutureWindow.
    EXPECT_TRUE(future.picFuture()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The statistics list lays its lines out as lines of one size, which looks the same as lines of
// their own sizes only while none is wider than the list; these are the widest lines a game can
// write (16-bit landing counts, the largest landing, 32-bit scores in points).
TEST(SideWindows, TheWidestStatisticsLinesFitTheListBesideItsScrollBar) {
    QWidget main;
    StatisticWindow statistic(&main);
    statistic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&statistic));
    QListWidget* list = statistic.lstStatistic();
    // Forty lines overflow the list's 213 pixels of height, so the vertical scroll bar appears and
    // takes its width from the viewport before the wide lines are measured.
    for (int n = 1; n <= 40; ++n) list->addItem(QString::number(n) + ". +205");
    for (const char* line : {"32767. +30214 -> 4 lines", "...Score : 214748365",
                             "...Score : -214748365", "...SUPER ZELMORA !!!", "...Place : 32767"}) {
        SCOPED_TRACE(line);
        list->addItem(QString::fromUtf8(line));
        list->setCurrentRow(list->count() - 1);
        QApplication::processEvents();
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // QRect::right() is the last column inside the rectangle, hence width minus one. With
        // lines of one size this rectangle need not reflect this line's text, so the text is also
        // measured by itself below.
        EXPECT_LE(list->visualItemRect(list->currentItem()).right(), list->viewport()->width() - 1);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(QString::fromUtf8(line)),
                  list->viewport()->width());
    }
}

// The main window and another window of the program, the other one active.
class FocusReturn : public ::testing::Test {
  protected:
    // The two windows stand side by side without overlapping. Waiting until the other one is
    // active makes a later activation of the main window a real change.
    void SetUp() override {
        main.setGeometry(100, 100, 400, 500);
        other.setGeometry(600, 100, 100, 100);
        main.show();
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    // Activation arrives through the event loop, so this polls until the main window is active and
    // returns false if the time runs out.
    bool mainActive() {
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == &main; });
    }
    QWidget main;
    QWidget other;
};

TEST_F(FocusReturn, AListTakingTheFocusActivatesTheMainWindow) {
    RecordsWindow records(&main);
    StatisticWindow statistic(&main);
    for (QWidget* window : {static_cast<QWidget*>(&records), static_cast<QWidget*>(&statistic)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The first round leaves the main window active; without this reset the second list would
        // pass without doing anything.
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(mainActive());
    }
}

TEST_F(FocusReturn, AClickOnTheFutureCanvasActivatesTheMainWindow) {
    FutureWindow future(&main);
    future.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&future));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The click goes to the native window, so Qt picks the receiving widget as it does for a real
    // click. Point (50, 100) lies on the canvas, which covers rows 0 to 239.
    QTest::mouseClick(future.windowHandle(), Qt::LeftButton, {}, QPoint(50, 100));
    EXPECT_TRUE(mainActive());
}

// Stands in for a window manager that passes over the program's request for the main window
// while it is still giving a clicked window the focus: the first time `main` is activated, the
// clicked window is active again at once, and the program hears nothing of that, as of a window
// that never stopped being active.
class PassingOver : public QObject {
  public:
    PassingOver(QWidget& main, QWidget& clicked) : main_(main), clicked_(clicked) {
        main.installEventFilter(this);
        clicked.installEventFilter(this);
    }
    bool passedOver = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate) return QObject::eventFilter(watched, event);
        if (watched == &main_ && !passing_) {
            passing_ = true;
            clicked_.activateWindow();
        } else if (watched == &clicked_ && passing_ && !passedOver) {
            passedOver = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& main_;
    QWidget& clicked_;
    bool passing_ = false;
};

// The request for the main window after a click on a side window is made once more a moment
// later, so that the arrow keys end up with the main window even where the first was passed over.
TEST_F(FocusReturn, AClickOnASideWindowGetsTheMainWindowActiveEvenWhereTheFirstRequestIsLost) {
    FutureWindow future(&main);
    future.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&future));
    future.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&future));
    const PassingOver windowManager(main, future);
    QTest::mouseClick(future.windowHandle(), Qt::LeftButton, {}, QPoint(50, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowManager.passedOver; }));
    EXPECT_TRUE(mainActive());
}

TEST(AppIcon, ComesInFourSizesShowingTheWellAndAFallingFigure) {
    const QIcon icon = appIcon();
    for (int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        // QIcon may return a smaller pixmap than the one asked for, so a missing size is caught
        // here before the pixels are counted.
        ASSERT_EQ(image.size(), QSize(size, size));
        int yellow = 0, cyan = 0, black = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                yellow += pixel == 0xFFFFFF00;
                cyan += pixel == 0xFF00FFFF;
                black += pixel == 0xFF000000;
            }
        }
        EXPECT_GT(yellow, 0);
        EXPECT_GT(cyan, 0);
        // Black must cover more than a quarter of the image: over 64 of the 256 pixels at size 16.
        // Yellow and cyan need only one exact pixel each.
        EXPECT_GT(black, size * size / 4);
    }
}

}  // namespace
}  // namespace zelmora
