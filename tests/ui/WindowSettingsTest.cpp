/*
 * Checks how the settings file brings the windows and the Music box back at a start, and what is
 * written to it again. Tests put the file into the program's folder, run Form_Load and look at the
 * windows; some then read the file back after a close or a repair. Its lines are the main window's
 * left and top, a flag each for the records, Statistic and Future windows, and the Music state. A
 * flag is followed by a left and top only when True, so later lines shift. Places are in twips, 15
 * to a pixel.
 */
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <string>

#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// Notes where a window stands at the moment it is shown.
class ShowWatcher : public QObject {
  public:
    // A place that no test expects, so a window that was never shown fails the comparison.
    QPoint placeAtShow{-1, -1};
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) placeAtShow = static_cast<QWidget*>(watched)->pos();
        return false;
    }
};

using WindowSettingsTest = MainWindowFixture;

// A window manager frames a window where it stood when shown; one moved just after its show
// is framed a little off, and the side windows crept away a little at every start.
TEST_F(WindowSettingsTest, ASideWindowFromTheSettingsIsShownOnlyOnceItStandsAtItsPlace) {
    QFile file(folder.filePath(QStringLiteral("ZelmoraVelk.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The records window's 1200, 1500 twips are pixel 80, 100, and Future's 10500, 3000 are pixel
    // 700, 200; Statistic is False and so has no place lines.
    file.write(
        " 4500 \r\n 1500 \r\nTrue\r\n 1200 \r\n 1500 \r\nFalse\r\nTrue\r\n 10500 \r\n 3000 \r\n 0 "
        "\r\n");
    file.close();
    ShowWatcher records, future;
    window->sideWindows().records()->installEventFilter(&records);
    window->sideWindows().future()->installEventFilter(&future);

    controller->Form_Load();

    EXPECT_EQ(records.placeAtShow, QPoint(80, 100));
    EXPECT_EQ(future.placeAtShow, QPoint(700, 200));
    EXPECT_TRUE(window->sideWindows().records()->isVisible());
    EXPECT_FALSE(window->sideWindows().statistic()->isVisible());
    EXPECT_TRUE(window->sideWindows().future()->isVisible());
    EXPECT_TRUE(ui().chkRec->isChecked());
    EXPECT_TRUE(ui().chkFuture->isChecked());
}

TEST_F(WindowSettingsTest, ASideWindowWhosePlaceCannotBeReadIsStillShown) {
    QFile file(folder.filePath(QStringLiteral("ZelmoraVelk.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Statistic window's left is a word instead of a number, and the file ends there, without
    // a top, the Future flag or the Music state.
    file.write(" 4500 \r\n 1500 \r\nFalse\r\nTrue\r\n left \r\n");
    file.close();
    controller->Form_Load();
    EXPECT_TRUE(window->sideWindows().statistic()->isVisible());
    EXPECT_TRUE(ui().chkStat->isChecked());
    // Never moved: the window manager places it, rather than at the corner where a window stands
    // before it is first shown.
    EXPECT_FALSE(window->sideWindows().statistic()->testAttribute(Qt::WA_Moved));
}

// The start that repairs a damaged file writes it while the side window whose place could not be
// read still waits to be shown; a copy started from the folder after it shows that window too.
TEST_F(WindowSettingsTest, ASideWindowWaitingToBeShownWhenTheStartRepairsTheFileIsKeptShownThere) {
    writeProgramFile(QStringLiteral("ZelmoraVelk.ini"),
                     " 4500 \r\n 1500 \r\nFalse\r\nTrue\r\n left \r\n");
    controller->Form_Load();
    ASSERT_TRUE(window->sideWindows().statistic()->isVisible());

    QFile file(folder.filePath(QStringLiteral("ZelmoraVelk.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    file.close();
    ASSERT_GT(lines.size(), 3);
    // The records flag is False and brings no place lines, so the Statistic flag comes straight
    // after it, at index 3.
    EXPECT_EQ(lines[2].toStdString(), "False");
    EXPECT_EQ(lines[3].toStdString(), "True") << "the Statistic window";

    GameController next(&random, &clock);
    next.programFolder = folder.path();
    next.Form_Load();
    EXPECT_FALSE(next.window().sideWindows().records()->isVisible());
    EXPECT_TRUE(next.window().sideWindows().statistic()->isVisible());
    EXPECT_TRUE(next.window().ui().chkStat->isChecked());
}

// The Music box in each of its three states, greyed included, comes back from the file at the
// start and goes back into it at the close.
TEST_F(WindowSettingsTest, TheMusicBoxComesBackAsStoredAndTheCloseWritesItBack) {
    const struct {
        int stored;
        Qt::CheckState box;
    } cases[] = {{0, Qt::Unchecked}, {1, Qt::Checked}, {2, Qt::PartiallyChecked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same text builds the file and checks its end after the close, where the line break
        // put before it makes sure that the state stands on a line of its own.
        const QByteArray music = " " + QByteArray::number(c.stored) + " \r\n";
        writeProgramFile(QStringLiteral("ZelmoraVelk.ini"),
                         " 4500 \r\n 1500 \r\nFalse\r\nFalse\r\nFalse\r\n" + music);
        GameController started(&random, &clock);
        started.programFolder = folder.path();
        started.Form_Load();
        EXPECT_EQ(started.window().ui().chkMusic->checkState(), c.box);

        started.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&started.window()));
        started.window().close();
        QFile file(folder.filePath(QStringLiteral("ZelmoraVelk.ini")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.endsWith("\r\n" + music)) << written.toStdString();
    }
}

// A stored place, in twips, for the main window or for the records window, and where the
// window's frame comes up, given as the screen's edge it keeps to on each axis.
enum class Edge { AsStored, Near, Far };
struct StoredPlace {
    const char* what;
    // Tells which window the place belongs to; a case for the records window leaves the main
    // window at 4500, 1500.
    bool recordsWindow;
    float left, top;
    Edge x, y;
};

void PrintTo(const StoredPlace& place, std::ostream* os) {
    *os << place.what;
}

class StoredPlaceTest : public MainWindowFixture,
                        public ::testing::WithParamInterface<StoredPlace> {};

// Gives the pixel where the frame should start on one axis. Far lays the frame's end on the end of
// the area: with an area from 0 of length 1000 and a frame 200 long, that is 0 + 1000 - 200 = 800.
int expectedCoordinate(Edge edge, float twips, int areaStart, int areaLength, int length) {
    switch (edge) {
        case Edge::AsStored:
            return qRound(twips / 15.0f);
        case Edge::Near:
            return areaStart;
        case Edge::Far:
            return areaStart + areaLength - length;
    }
    return 0;
}

TEST_P(StoredPlaceTest, AWindowComesUpWithItsTitleBarOnTheScreenAndTheCloseStoresThatPlace) {
    const StoredPlace& c = GetParam();
    // arg writes these numbers with up to six significant digits, so 900000 comes out whole, while
    // 1234567 would turn into 1.23457e+06.
    const QString main = c.recordsWindow
                             ? QStringLiteral(" 4500 \r\n 1500 \r\n")
                             : QStringLiteral(" %1 \r\n %2 \r\n").arg(c.left).arg(c.top);
    const QString records = c.recordsWindow
                                ? QStringLiteral("True\r\n %1 \r\n %2 \r\n").arg(c.left).arg(c.top)
                                : QStringLiteral("False\r\n");
    QFile file(folder.filePath(QStringLiteral("ZelmoraVelk.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((main + records + QStringLiteral("False\r\nFalse\r\n 0 \r\n")).toLatin1());
    file.close();

    controller->Form_Load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget* w = c.recordsWindow ? window->sideWindows().records() : window;
    ASSERT_TRUE(w->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    EXPECT_EQ(frame.left(),
              expectedCoordinate(c.x, c.left, area.left(), area.width(), frame.width()));
    EXPECT_EQ(frame.top(),
              expectedCoordinate(c.y, c.top, area.top(), area.height(), frame.height()));

    window->close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    // The main window's place is at indexes 0 and 1; index 2 is the records flag, so that window's
    // place is at 3 and 4.
    const int first = c.recordsWindow ? 3 : 0;
    ASSERT_GT(lines.size(), first + 1);
    // The close stores where the frame really stands, so a place that had to be corrected is
    // written corrected: a frame at pixel 300 gives 300 * 15 = 4500.
    EXPECT_EQ(lines[first].trimmed().toInt(), frame.left() * 15);
    EXPECT_EQ(lines[first + 1].trimmed().toInt(), frame.top() * 15);
}

// 10500 twips are pixel 700, which has to be on the screen, and 13500 are pixel 900, which has to
// be beyond it, so these cases count on the right edge of the available area lying between the
// two. 900000 twips are pixel 60000, past the 32767 that a signed sixteen-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Places, StoredPlaceTest,
    ::testing::Values(
        StoredPlace{"OnTheScreen", false, 4500, 1500, Edge::AsStored, Edge::AsStored},
        StoredPlace{"PartlyOffWithTheTitleBarOn", false, 10500, 1500, Edge::AsStored,
                    Edge::AsStored},
        StoredPlace{"BeyondTheRightAndBottom", false, 900000, 900000, Edge::Far, Edge::Far},
        StoredPlace{"BeyondTheLeftAndTop", false, -900000, -900000, Edge::Near, Edge::Near},
        StoredPlace{"TitleBarAboveTheScreen", false, 4500, -600, Edge::AsStored, Edge::Near},
        StoredPlace{"RightOfTheScreen", false, 13500, 1500, Edge::Far, Edge::AsStored},
        StoredPlace{"RecordsWindowBeyondTheSixteenBitRange", true, 900000, 900000, Edge::Far,
                    Edge::Far},
        StoredPlace{"RecordsWindowOnTheScreen", true, 1200, 1500, Edge::AsStored, Edge::AsStored}),
    [](const ::testing::TestParamInfo<StoredPlace>& info) { return std::string(info.param.what); });

TEST_F(WindowSettingsTest, EachSideWindowBoxIsTickedExactlyWhenItsOwnWindowShows) {
    struct Case {
        const char* settings;
        bool records, statistic, future;
    };
    // Each case shows a single side window, a different one every time, so a box tied to the wrong
    // window fails.
    const Case cases[] = {
        {" 4500 \r\n 1500 \r\nTrue\r\n 1200 \r\n 1500 \r\nFalse\r\nFalse\r\n 0 \r\n", true, false,
         false},
        {" 4500 \r\n 1500 \r\nFalse\r\nFalse\r\nTrue\r\n 10500 \r\n 3000 \r\n 0 \r\n", false, false,
         true},
        {" 4500 \r\n 1500 \r\nFalse\r\nTrue\r\n 1200 \r\n 1500 \r\nFalse\r\n 0 \r\n", false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeProgramFile(QStringLiteral("ZelmoraVelk.ini"), c.settings);
        // A new controller for every case keeps the windows and boxes of one round from carrying
        // over into the next.
        GameController started(&random, &clock);
        started.programFolder = folder.path();
        started.Form_Load();
        SideWindows& side = started.window().sideWindows();
        MainWindowControls& u = started.window().ui();
        EXPECT_EQ(side.records()->isVisible(), c.records);
        EXPECT_EQ(side.statistic()->isVisible(), c.statistic);
        EXPECT_EQ(side.future()->isVisible(), c.future);
        EXPECT_EQ(u.chkRec->isChecked(), c.records);
        EXPECT_EQ(u.chkStat->isChecked(), c.statistic);
        EXPECT_EQ(u.chkFuture->isChecked(), c.future);
    }
}

}  // namespace
}  // namespace zelmora::testing
