#include <QEvent>
#include <QLockFile>
#include <QTimer>

#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// Counts the window's paint events and, at the first one while `holder` is locked, lets the
// lock go: the wait can end early only if the window painted while it waited.
class PaintWatch : public QObject {
  public:
    QLockFile* holder = nullptr;
    int paintsWhileLocked = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && holder && holder->isLocked()) {
            ++paintsWhileLocked;
            holder->unlock();
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(MainWindowFixture, TheWindowKeepsPaintingAndStaysOpenWhileTheGameEndAwaitsTheRecordsLock) {
    controller->Form_Load();
    ui().tmrDown->setEnabled(false);
    window->show();
    // Long enough that an unpainted wait would not end early, short enough to fail quickly.
    controller->recordsTable().setLockTiming({.staleMs = 60000, .waitMs = 5000, .retryMs = 10});

    QLockFile otherCopy(controller->recordsTable().lockPath());
    PaintWatch watch;
    window->installEventFilter(&watch);
    bool closedDuringWait = false;
    controller->askPlayerName = [&]() -> std::optional<QString> {
        // Another copy takes the lock while this player types; the window needs a repaint.
        EXPECT_TRUE(otherCopy.tryLock(0));
        watch.holder = &otherCopy;
        window->update();
        return QStringLiteral("Painter");
    };
    duringGameOverQuestion = [&] { closedDuringWait = !window->isVisible(); };
    playAgain = false;

    // A request to close the window while the lock is awaited must wait for the save.
    QTimer::singleShot(0, window, [&] { window->close(); });
    controller->Finish_Game(500);

    EXPECT_GE(watch.paintsWhileLocked, 1);
    EXPECT_FALSE(closedDuringWait);
    const auto bytes = readWholeFile(controller->recordsTable().filePath().toStdString());
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("Painter\r\n 500 \r\n"), std::string::npos) << *bytes;
}

}  // namespace
}  // namespace zelmora::testing
