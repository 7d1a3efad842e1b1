#include <QEvent>
#include <QFile>
#include <QListWidget>

#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// Notes where a window stands at the moment it is shown.
class ShowWatcher : public QObject {
  public:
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
    file.write(
        " 4500 \r\n 1500 \r\nTrue\r\n 1200 \r\n 1500 \r\nFalse\r\nTrue\r\n 10500 \r\n 3000 \r\n 0 "
        "\r\n");
    file.close();
    ShowWatcher records, future;
    window->sideWindows().records()->installEventFilter(&records);
    window->sideWindows().future()->installEventFilter(&future);

    window->Form_Load();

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
    file.write(" 4500 \r\n 1500 \r\nFalse\r\nTrue\r\n left \r\n");
    file.close();
    window->Form_Load();
    EXPECT_TRUE(window->sideWindows().statistic()->isVisible());
    EXPECT_TRUE(ui().chkStat->isChecked());
}

}  // namespace
}  // namespace zelmora::testing
