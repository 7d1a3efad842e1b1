#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "MainWindowFixture.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/SideWindows.h"

namespace zelmora::testing {
namespace {

// Adds a started game and a shown window to the base fixture, which does neither.
class MainWindowShellTest : public MainWindowFixture {
  protected:
    // The base call comes first, since it creates controller and window. Frame positions are
    // reliable only once the window is on screen, hence the wait at the end.
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        // Leaves 600 pixels on the left, the side where the records window docks.
        window->move(600, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QWidget* records() { return window->sideWindows().records(); }
    QWidget* statistic() { return window->sideWindows().statistic(); }
    QWidget* future() { return window->sideWindows().future(); }
};

TEST_F(MainWindowShellTest, SideWindowsStartHiddenWithTheirBoxesUnticked) {
    for (QWidget* w : {records(), statistic(), future()}) EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ui().chkRec->isChecked());
    EXPECT_FALSE(ui().chkStat->isChecked());
    EXPECT_FALSE(ui().chkFuture->isChecked());
}

TEST_F(MainWindowShellTest, AutoLinesTheSideWindowsUpBesideTheMainWindow) {
    ui().chkAuto->setChecked(true);
    EXPECT_TRUE(ui().chkRec->isChecked());
    EXPECT_TRUE(ui().chkStat->isChecked());
    EXPECT_TRUE(ui().chkFuture->isChecked());
    // A copy taken before the window moves, so further down it still holds the old position.
    const QRect main = window->frameGeometry();
    // At 15 twips a pixel 20 twips are 1.33 pixels and 40 are 2.67, so converting 40 in one go can
    // differ from doubling this gap.
    const int gap = twipsToPixels(20);
    for (QWidget* w : {records(), statistic(), future()}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->frameGeometry().top(), main.top());
    }
    // QRect::right() is the last column inside, left + width - 1: a frame at 600 that is 402 wide
    // has right() 1001, and the next free column is 1002.
    EXPECT_EQ(records()->frameGeometry().right() + 1 + gap, main.left());
    EXPECT_EQ(future()->frameGeometry().left(), main.right() + 1 + gap);
    // The statistics window stands 40 twips beyond the future window's width, rounded once.
    EXPECT_EQ(statistic()->frameGeometry().left(),
              main.right() + 1 + future()->frameGeometry().width() + twipsToPixels(40));

    // Unticked it leaves them; ticked again it docks them to where the main window is now.
    ui().chkAuto->setChecked(false);
    window->move(700, 150);
    // Compared with the old top, 100 and not 150: without Auto the move must not drag the side
    // windows along.
    EXPECT_EQ(future()->frameGeometry().top(), main.top());
    ui().chkAuto->setChecked(true);
    EXPECT_EQ(future()->frameGeometry().left(), window->frameGeometry().right() + 1 + gap);
}

// The window has no maximised or full-screen state: one the window system gives it anyway is
// undone, and the window stands where it stood, at its own size.
TEST_F(MainWindowShellTest, AMaximiseOrFullScreenIsUndoneWhereTheWindowStood) {
    const struct {
        const char* what;
        Qt::WindowState state;
        QPoint place;
    } cases[] = {{"maximised", Qt::WindowMaximized, {640, 120}},
                 {"full screen", Qt::WindowFullScreen, {520, 90}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->move(c.place);
        QApplication::processEvents();
        const QRect before = window->geometry();
        window->setWindowState(c.state);
        QApplication::processEvents();
        EXPECT_EQ(window->windowState(), Qt::WindowNoState);
        EXPECT_EQ(window->geometry(), before);
    }
}

TEST_F(MainWindowShellTest, ExitClosesTheMainWindowAndUnloadsTheSideWindows) {
    // Shows all three first, so that finding them hidden afterwards proves something.
    ui().chkAuto->setChecked(true);
    ui().chkExit->click();
    EXPECT_FALSE(window->isVisible());
    for (QWidget* w : {records(), statistic(), future()}) EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_EQ(processEnds, 0) << "a close is no game over";
}

// Only the future window is opened, so the records window shows that restoring does not open what
// was closed before.
TEST_F(MainWindowShellTest, SideWindowsFollowTheMainWindowIntoTheTaskbarAndBack) {
    ui().chkFuture->setChecked(true);
    window->showMinimized();
    EXPECT_TRUE(future()->isMinimized());
    window->showNormal();
    EXPECT_FALSE(future()->isMinimized());
    EXPECT_TRUE(future()->isVisible());
    EXPECT_FALSE(records()->isVisible()) << "a hidden side window stays hidden";
}

// A side window the window system closed while the main window was minimised is hidden with
// its minimised state; brought back, it shows in its normal state, not in the taskbar.
struct ComingBackCase {
    const char* what;
    QWidget* (*window)(SideWindows&);
    // A pointer to member, because the case table names a box while the controls object belongs to
    // the running test.
    QCheckBox* MainWindowControls::*box;
    bool byAuto;  // else unticked and ticked again by its own box
};

// These three give the getters one common signature, which ComingBackCase::window needs.
QWidget* recordsOf(SideWindows& side) {
    return side.records();
}
QWidget* statisticOf(SideWindows& side) {
    return side.statistic();
}
QWidget* futureOf(SideWindows& side) {
    return side.future();
}

TEST_F(MainWindowShellTest, AHiddenSideWindowClosedWhileMinimisedComesBackShownNormally) {
    const ComingBackCase cases[] = {
        {"records by Best", recordsOf, &MainWindowControls::chkRec, false},
        {"statistics by Stat", statisticOf, &MainWindowControls::chkStat, false},
        {"future by Future", futureOf, &MainWindowControls::chkFuture, false},
        {"records by Auto", recordsOf, &MainWindowControls::chkRec, true},
        {"future by Auto", futureOf, &MainWindowControls::chkFuture, true},
    };
    for (const ComingBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = c.window(window->sideWindows());
        QCheckBox* box = ui().*c.box;
        // Needed after an Auto case, which leaves chkAuto ticked: the click further down must tick
        // it, not untick it.
        ui().chkAuto->setChecked(false);
        box->setChecked(true);
        ASSERT_TRUE(w->isVisible());

        window->showMinimized();
        ASSERT_TRUE(w->isMinimized());
        w->close();
        ASSERT_FALSE(w->isVisible());
        EXPECT_TRUE(box->isChecked()) << "a refused close leaves the box ticked";
        window->showNormal();
        ASSERT_FALSE(w->isVisible()) << "a hidden side window stays hidden";
        // Confirms the starting point: hidden, yet still flagged as minimised. Without that flag
        // the checks at the end would pass without testing anything.
        ASSERT_TRUE(w->windowState().testFlag(Qt::WindowMinimized)) << "the case to test";

        if (c.byAuto) {
            // The window's own box is still ticked, so its state does not change here; Auto has to
            // show the window all the same.
            ui().chkAuto->click();
        } else {
            // The box stayed ticked through the close, so the first click only unticks it and the
            // second brings the window back.
            box->click();
            EXPECT_FALSE(box->isChecked());
            EXPECT_FALSE(w->isVisible());
            box->click();
        }
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isMinimized());
        // Stricter than the line above: no maximised or full-screen flag may be left either.
        EXPECT_EQ(w->windowState(), Qt::WindowNoState);
    }
}

}  // namespace
}  // namespace zelmora::testing
