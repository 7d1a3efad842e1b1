#include <QTest>

#include "MainWindowFixture.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

class MainWindowShellTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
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
    const QRect main = window->frameGeometry();
    const int gap = twipsToPixels(20);
    for (QWidget* w : {records(), statistic(), future()}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->frameGeometry().top(), main.top());
    }
    EXPECT_EQ(records()->frameGeometry().right() + 1 + gap, main.left());
    EXPECT_EQ(future()->frameGeometry().left(), main.right() + 1 + gap);
    // The statistics window stands 40 twips beyond the future window's width, rounded once.
    EXPECT_EQ(statistic()->frameGeometry().left(),
              main.right() + 1 + future()->frameGeometry().width() + twipsToPixels(40));

    // Unticked it leaves them; ticked again it docks them to where the main window is now.
    ui().chkAuto->setChecked(false);
    window->move(700, 150);
    EXPECT_EQ(future()->frameGeometry().top(), main.top());
    ui().chkAuto->setChecked(true);
    EXPECT_EQ(future()->frameGeometry().left(), window->frameGeometry().right() + 1 + gap);
}

TEST_F(MainWindowShellTest, ExitClosesTheMainWindowAndUnloadsTheSideWindows) {
    ui().chkAuto->setChecked(true);
    ui().chkExit->click();
    EXPECT_FALSE(window->isVisible());
    for (QWidget* w : {records(), statistic(), future()}) EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_EQ(processEnds, 0) << "a close is no game over";
}

TEST_F(MainWindowShellTest, SideWindowsFollowTheMainWindowIntoTheTaskbarAndBack) {
    ui().chkFuture->setChecked(true);
    window->showMinimized();
    EXPECT_TRUE(future()->isMinimized());
    window->showNormal();
    EXPECT_FALSE(future()->isMinimized());
    EXPECT_TRUE(future()->isVisible());
    EXPECT_FALSE(records()->isVisible()) << "a hidden side window stays hidden";
}

}  // namespace
}  // namespace zelmora::testing
