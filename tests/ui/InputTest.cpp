/*
 * Sends keys and mouse clicks to a shown, active main window and checks how the figure, the pad's
 * colours, the pause state and the keyboard focus respond. Keys go through send() to whatever
 * holds the focus, so a test first places the focus and then presses. The figure's timer is off
 * and the well is empty from SetUp() on, so a change of column comes from the input alone. A
 * recurring rule is that the focus returns to picZelmora once an input is done.
 */
#include <SDL_mixer.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <string>

#include "MainWindowFixture.h"
#include "support/SoundStarts.h"

namespace zelmora::testing {
namespace {

constexpr Color kGreen = 0x0000FF00;

class InputTest : public MainWindowFixture {
  protected:
    // The window has to be active, since QApplication::focusWidget() is null without an active
    // window. The timer is switched off after the start, which would otherwise leave it running.
    void SetUp() override {
        MainWindowFixture::SetUp();
        startShownAndActive();
        ui().tmrDown->setEnabled(false);  // the test moves the figure itself
        position().emptyWell();
    }

    // A key as the window system delivers it: to whatever has the focus.
    void press(Qt::Key key, bool autoRepeat = false) { send(QEvent::KeyPress, key, autoRepeat); }
    void release(Qt::Key key, bool autoRepeat = false) {
        send(QEvent::KeyRelease, key, autoRepeat);
    }
    void send(QEvent::Type type, Qt::Key key, bool autoRepeat) {
        // A minimised window may leave the application with no focus widget; the key then goes to
        // the window itself.
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        // Delivered synchronously, so the effect can be checked on the next line and the event may
        // live on the stack.
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(InputTest, ArrowsSteerTheFigureEvenWhileAButtonHasTheFocus) {
    ui().chkMusic->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui().chkMusic);
    const int x = game().bytX();
    press(Qt::Key_Left);
    EXPECT_EQ(game().bytX(), x - 1);
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdLeftRight", 0)), kGreen);
    release(Qt::Key_Left);
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdLeftRight", 0)),
              game().lngButtonColor());
    EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora) << "the release hands focus back";

    ui().cmdRotate0->setFocus();
    // The figure stands at x - 1 after the left arrow, so the press and its one repeat bring it to
    // x + 1.
    press(Qt::Key_Right);
    press(Qt::Key_Right, true);  // held down: repeats move on
    EXPECT_EQ(game().bytX(), x + 1);
    // A held key can arrive as pairs of repeated release and press. Taking such a release for a
    // real one would drop the button's colour while the key is still down.
    release(Qt::Key_Right, true);
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdLeftRight", 2)), kGreen)
        << "a repeated release is no release";
    release(Qt::Key_Right);
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdLeftRight", 2)),
              game().lngButtonColor());
}

// The preview sits on the window's widgets: a control that comes into the window later, in a frame
// of its own, gets none of the arrows either, and a key to another window is left to it.
TEST_F(InputTest, ArrowsSteerTheFigureFromAControlAddedLaterAndNotFromAnotherWindow) {
    auto* frame = new QWidget(window);
    auto* later = new QPushButton(QStringLiteral("later"), frame);
    // A child added to a window already on the screen stays hidden until it is shown, and a hidden
    // widget cannot take the focus.
    frame->show();
    later->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), later);
    const int x = game().bytX();
    press(Qt::Key_Left);
    release(Qt::Key_Left);
    EXPECT_EQ(game().bytX(), x - 1);

    // It is a child of the main window and yet a window of its own, so being a descendant is not
    // enough for a widget's arrows to steer. The key is sent to it directly, whatever has the
    // focus.
    QWidget other(window, Qt::Window);  // a dialog of the window, as the name dialog is
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&other, &left);
    EXPECT_EQ(game().bytX(), x - 1) << "a key to another window does not steer";
}

TEST_F(InputTest, DownDropsOnceUntilTheFigureLands) {
    press(Qt::Key_Down);
    EXPECT_TRUE(game().blnDrop());
    EXPECT_FALSE(ui().cmdDown->isEnabled());
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdDown")), kBlack);
    // Unlike the other pad buttons, this one keeps its colour on release, because the drop goes on
    // until the figure lands.
    release(Qt::Key_Down);
    EXPECT_EQ(ControlTable::backColor(*window->controls().entry("cmdDown")), kBlack);
}

// Follows one pause from Esc to Esc. The second Esc acts on its press alone, with no release sent.
TEST_F(InputTest, EscPausesAndMinimisesAndEscAgainResumes) {
    press(Qt::Key_Escape);
    release(Qt::Key_Escape);
    EXPECT_TRUE(ui().chkPause->isChecked());
    EXPECT_FALSE(game().blnGame());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(ui().fraControl->isHidden());
    EXPECT_TRUE(window->isMinimized());

    const int x = game().bytX();
    // The four keys cover a move each way, a turn and a drop; the column and the drop flag must
    // both stay as they were.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) press(key);
    EXPECT_EQ(game().bytX(), x) << "the figure does not move while paused";
    EXPECT_FALSE(game().blnDrop());

    press(Qt::Key_Escape);
    EXPECT_FALSE(ui().chkPause->isChecked());
    EXPECT_TRUE(game().blnGame());
    // SetUp() switched this timer off, so its running now is the work of the resume.
    EXPECT_TRUE(ui().tmrDown->isEnabled());
    EXPECT_FALSE(ui().fraControl->isHidden());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->size(), QSize(402, 533));
}

TEST_F(InputTest, AClickOnPausePausesWithoutMinimising) {
    QTest::mouseClick(ui().chkPause, Qt::LeftButton);
    EXPECT_TRUE(ui().chkPause->isChecked());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora);
    QTest::mouseClick(ui().chkPause, Qt::LeftButton);
    EXPECT_TRUE(ui().tmrDown->isEnabled());
}

TEST_F(InputTest, MinimisingTheWindowPausesTheGame) {
    // The pause has to follow from the window's change of state, as neither a key nor the box is
    // touched.
    window->showMinimized();
    EXPECT_TRUE(ui().chkPause->isChecked());
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    window->showNormal();
    EXPECT_TRUE(ui().chkPause->isChecked()) << "restoring by hand does not resume";
}

// The column goes from x to x - 1, back to x and then to x + 1. The first check comes before the
// release, so the move belongs to the press.
TEST_F(InputTest, TheButtonsOfTheControlPadMoveTheFigure) {
    const int x = game().bytX();
    QTest::mousePress(ui().cmdLeftRight0, Qt::LeftButton);
    EXPECT_EQ(game().bytX(), x - 1);
    QTest::mouseRelease(ui().cmdLeftRight0, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora);
    QTest::mouseClick(ui().cmdLeftRight2, Qt::LeftButton);
    EXPECT_EQ(game().bytX(), x);
    QTest::mouseClick(ui().cmdLeftRight2, Qt::RightButton);
    EXPECT_EQ(game().bytX(), x + 1) << "any mouse button works the pad";
    EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora);
}

TEST_F(InputTest, EachPadButtonPressesItsOwnMoveAndItsReleaseHandsTheFocusBack) {
    // The buttons with the colour each takes while pressed and the columns it moves the figure.
    // cmdDown has to stay last, because its drop is never finished here and its colour would spoil
    // the checks of a later row.
    const struct {
        const char* name;
        int index;
        Color pressed;
        int move;
    } pad[] = {
        {"cmdRotate", 0, kYellow, 0},
        {"cmdLeftRight", 0, kGreen, -1},
        {"cmdLeftRight", 2, kGreen, 1},
        {"cmdDown", -1, kBlack, 0},  // a drop stays black until its landing
    };
    const ControlTable& t = window->controls();
    for (const auto& b : pad) {
        SCOPED_TRACE(std::string(b.name) + "(" + std::to_string(b.index) + ")");
        auto* button = qobject_cast<QPushButton*>(t.entry(b.name, b.index)->object.data());
        ASSERT_NE(button, nullptr);
        const bool drop = b.pressed == kBlack;
        const int x = game().bytX();
        // The focus starts elsewhere in each round, so the check at the end of the round means
        // something.
        ui().chkMusic->setFocus();
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(game().bytX(), x + b.move);
        EXPECT_EQ(game().blnDrop(), drop);
        // Each press is checked against the whole pad: the pressed button has its own colour and
        // the other three the idle one. Both loops go over the same array by reference, so
        // comparing addresses finds the pressed row.
        for (const auto& other : pad)
            EXPECT_EQ(ControlTable::backColor(*t.entry(other.name, other.index)),
                      &other == &b ? b.pressed : game().lngButtonColor())
                << other.name << "(" << other.index << ")";
        if (!drop) {
            QTest::mouseRelease(button, Qt::LeftButton);
            EXPECT_EQ(ControlTable::backColor(*t.entry(b.name, b.index)), game().lngButtonColor());
        }
        EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora);
    }
}

// Esc minimises and a click does not, so nothing of an earlier Esc pause may linger and make a
// later click minimise the window.
TEST_F(InputTest, AClickOnPauseAfterAnEscPauseStillDoesNotMinimise) {
    press(Qt::Key_Escape);
    release(Qt::Key_Escape);
    press(Qt::Key_Escape);
    release(Qt::Key_Escape);
    ASSERT_FALSE(ui().chkPause->isChecked());
    ASSERT_FALSE(window->isMinimized());
    QTest::mouseClick(ui().chkPause, Qt::LeftButton);
    EXPECT_TRUE(ui().chkPause->isChecked());
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(InputTest, EveryArrowReleaseAndADemoClickHandTheFocusBackToTheWell) {
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}) {
        ui().chkMusic->setFocus();
        press(key);
        release(key);
        EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora) << "key " << key;
    }
    QTest::mouseClick(ui().chkDemo, Qt::LeftButton);
    ASSERT_TRUE(ui().chkDemo->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), ui().picZelmora) << "chkDemo";
}

TEST_F(InputTest, DownDropsWithOneDropSoundHoweverLongItIsHeld) {
    ASSERT_TRUE(MusikModule::deviceOpen()) << MusikModule::deviceError();
    copyGameSounds();
    // The window has already started by the time the files are copied, so they have to be loaded
    // by hand.
    controller->sounds().load(folder.path().toStdString());
    ui().chkMusic->setChecked(true);
    const int started = SoundStarts::total();
    press(Qt::Key_Down);
    EXPECT_EQ(SoundStarts::total(), started + 1);
    EXPECT_EQ(Mix_GetChunk(0), controller->sounds().image(6)->chunk()) << "sndDrop";
    // Once as a repeat and once as a fresh press: the drop under way must hold back both, not just
    // repeated keys.
    press(Qt::Key_Down, true);
    press(Qt::Key_Down);
    EXPECT_EQ(SoundStarts::total(), started + 1) << "no second drop until it lands";
}

}  // namespace
}  // namespace zelmora::testing
