#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QLockFile>
#include <QScreen>
#include <QTimer>

#include "MainWindowFixture.h"
#include "ui/widgets/CaptionLabel.h"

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
    EXPECT_TRUE(window->notice().isEmpty()) << "the word of the wait goes with the wait";
    const auto bytes = readWholeFile(controller->recordsTable().filePath().toStdString());
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("Painter\r\n 500 \r\n"), std::string::npos) << *bytes;
}

// What the timers draw straight into the window while the game's end awaits the records lock is
// on the screen during the wait, not only once it ends. On a real X server (on_x.sh) the screen
// holds only what was flushed to it; elsewhere the test sees the window's own pixels.
TEST_F(MainWindowFixture, WhatIsDrawnWhileTheRecordsLockIsAwaitedReachesTheScreen) {
    controller->Form_Load();
    ui().tmrDown->setEnabled(false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    controller->recordsTable().setLockTiming({.staleMs = 60000, .waitMs = 5000, .retryMs = 10});

    QLockFile otherCopy(controller->recordsTable().lockPath());
    auto* label = qobject_cast<CaptionLabel*>(ui().lblScore);
    ASSERT_NE(label, nullptr);
    const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
    QImage shown, drawn;
    bool lockWasHeld = false;
    QString caption;
    controller->askPlayerName = [&]() -> std::optional<QString> {
        EXPECT_TRUE(otherCopy.tryLock(0));
        // While the game waits: a caption changes, and a moment later the screen is read.
        QTimer::singleShot(0, window, [&] { label->setCaption(QStringLiteral("98765")); });
        QTimer::singleShot(300, window, [&] {
            lockWasHeld = otherCopy.isLocked();
            caption = label->text();
            shown = QGuiApplication::primaryScreen()
                        ->grabWindow(window->winId(), place.x(), place.y(), place.width(),
                                     place.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            otherCopy.unlock();
        });
        return QStringLiteral("Painter");
    };
    playAgain = false;
    controller->Finish_Game(500);

    ASSERT_TRUE(lockWasHeld) << "the screen was read after the wait";
    ASSERT_EQ(caption, QStringLiteral("98765"));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(shown.size(), drawn.size());
    EXPECT_TRUE(shown == drawn) << "the new caption did not reach the screen during the wait";
}

TEST_F(MainWindowFixture, AGameEndThatWaitsForTheRecordsLockSaysSoWhileItWaits) {
    controller->Form_Load();
    ui().tmrDown->setEnabled(false);
    window->show();
    controller->recordsTable().setLockTiming({.staleMs = 60000, .waitMs = 10000, .retryMs = 10});
    QLockFile otherCopy(controller->recordsTable().lockPath());
    controller->askPlayerName = [&]() -> std::optional<QString> {
        EXPECT_TRUE(otherCopy.tryLock(0));
        // The other copy is done a while after the word must have come.
        QTimer::singleShot(1500, window, [&] { otherCopy.unlock(); });
        return QStringLiteral("Patient");
    };
    QString wordWhileWaiting;
    QTimer::singleShot(1200, window, [&] { wordWhileWaiting = window->notice(); });
    playAgain = false;
    controller->Finish_Game(500);
    EXPECT_TRUE(wordWhileWaiting.contains(QStringLiteral("Ожидание таблицы рекордов")))
        << wordWhileWaiting.toStdString();
    EXPECT_TRUE(window->notice().isEmpty());
    EXPECT_NE(readWholeFile(controller->recordsTable().filePath().toStdString())
                  .value_or("")
                  .find("Patient\r\n 500 \r\n"),
              std::string::npos);
}

// A result the shared file could not take stands in the records list in grey, with a word why,
// and stands there plain once a later start has stored it.
TEST_F(MainWindowFixture, AResultNotStoredYetIsShownAsSuchUntilTheFileTakesIt) {
    writeProgramFile(QStringLiteral("ZelmoraFathers.txt"), "Best\r\n 900 \r\n");
    controller->Form_Load();
    ui().tmrDown->setEnabled(false);
    controller->recordsTable().setLockTiming({.staleMs = 60000, .waitMs = 300});
    // Another copy, alive on another computer, holds the lock for longer than the wait.
    const QString lock = controller->recordsTable().lockPath();
    ASSERT_TRUE(QDir().mkdir(lock));
    ASSERT_TRUE(writeTextLines((lock + "/owner").toStdString(), {"machine=elsewhere", "pid=1"}));
    const auto secondLine = [&] { return window->sideWindows().lstTable()->item(1); };
    QString wordAtTheQuestion;
    duringGameOverQuestion = [&] { wordAtTheQuestion = window->notice(); };

    controller->Finish_Game(500);  // played again
    // The player is told before the question, whether or not the records window shows, and
    // the next game's start says it again.
    EXPECT_TRUE(wordAtTheQuestion.contains(QStringLiteral("пока не записан")))
        << wordAtTheQuestion.toStdString();
    EXPECT_TRUE(wordAtTheQuestion.contains(QStringLiteral("при следующем запуске")));
    EXPECT_TRUE(window->notice().contains(QStringLiteral("ещё не записан")));
    ASSERT_EQ(window->sideWindows().lstTable()->count(), 2);
    EXPECT_EQ(secondLine()->text(), QStringLiteral("2. Tester         500"));
    EXPECT_EQ(secondLine()->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(secondLine()->toolTip().contains(QStringLiteral("ещё не записан")));
    EXPECT_EQ(readWholeFile(controller->recordsTable().filePath().toStdString()),
              "Best\r\n 900 \r\n");

    ASSERT_TRUE(QDir(lock).removeRecursively());
    wordAtTheQuestion = QStringLiteral("unset");
    controller->Finish_Game(100);  // a result that enters below; the earlier one goes in too
    EXPECT_TRUE(wordAtTheQuestion.isEmpty()) << wordAtTheQuestion.toStdString();
    EXPECT_EQ(readWholeFile(controller->recordsTable().filePath().toStdString()),
              "Best\r\n 900 \r\nTester\r\n 500 \r\nTester\r\n 100 \r\n");
    EXPECT_EQ(secondLine()->text(), QStringLiteral("2. Tester         500"));
    EXPECT_NE(secondLine()->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(secondLine()->toolTip().isEmpty());
}

}  // namespace
}  // namespace zelmora::testing
