/*
 * Plays a game to its end in the main window and checks what follows: the name question, the
 * question about another game, and then a fresh start in the same window or the end of the
 * process. The fixture fills the well, and playToTheEnd feeds ticks by hand until the question
 * about another game has been counted. Answers, hooks and check boxes therefore have to be set
 * before that call, while counters and widgets are read after it. The last group puts the
 * program's own name dialog in place, drives it with keys, clicks and close requests, and compares
 * the records file.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>

#include "MainWindowFixture.h"
#include "platform/CodePage.h"
#include "ui/windows/EnterNameDialog.h"

namespace zelmora::testing {
namespace {

// A game played to its end: the well is filled up to the row under the spawn place, so the
// figure falling now lands at once and the next one cannot enter.
class GameOverTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        ui().tmrDown->setEnabled(false);  // the test ticks itself
        // Columns 4 to 17 and rows 1 to 30 make 420 filled cells. The tests later read cell
        // [10][20] out of this block to tell the old well from a fresh one.
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) position().wellCell(c, r);
        position().wellCell(5, 0).wellCell(6, 0);  // nothing fits at the top either
    }

    // Ticks until the end of the game has been asked about, at most a few hundred.
    void playToTheEnd() {
        // The count is looked at only between ticks, so the tick that asks also finishes whatever
        // the answer leads to before the loop ends. If 400 ticks bring no question, the loop just
        // stops and the caller's check of againQuestions fails.
        position().blnDrop(true);
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
    }
};

TEST_F(GameOverTest, YesStartsANewGameInTheSameWindow) {
    playToTheEnd();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 0);
    EXPECT_EQ(game().lngScore(), 0);
    EXPECT_EQ(game().Array_C()[10][20], false) << "a fresh, empty well";
    EXPECT_EQ(ui().lblScore->text(), QStringLiteral("---"));
    // SetUp switched this timer off, so finding it on shows that the new game started it.
    EXPECT_TRUE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(game().blnGame());
}

TEST_F(GameOverTest, NoEndsTheProcessWithoutAnotherGame) {
    // Has to be set before the ticks, because the question is answered inside one of them. Left
    // alone, the fixture's answer leads to another game, as the test above relies on.
    playAgain = false;
    playToTheEnd();
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(game().Array_C()[10][20]) << "no new game was started";
}

TEST_F(GameOverTest, TicksDuringTheQuestionsEndTheGameOnlyOnce) {
    playAgain = false;
    // These 50 ticks run nested inside the tick that is still waiting for its answer, as a live
    // timer could deliver them. None of them may reach the end of the game a second time.
    duringGameOverQuestion = [this] {
        for (int i = 0; i < 50; ++i) controller->tmrDown_Timer();
    };
    playToTheEnd();
    // Another 50 ticks after the answer: a finished game has to stay finished, so each counter
    // below is still 1.
    for (int i = 0; i < 50; ++i) controller->tmrDown_Timer();
    EXPECT_EQ(nameQuestions, 1);
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(processEnds, 1);
}

// What the program's own steps of the start do is seen again after a restart: everything that
// changed while the question was open is taken up afresh, except the settings.
TEST_F(GameOverTest, ARestartRunsTheProgramsStartAgainButReadsTheSettingsOnce) {
    // Slot 6 must be empty beforehand, otherwise finding a sound there after the restart would
    // prove nothing.
    ASSERT_TRUE(controller->sounds().image(6)->empty()) << "no sound folder yet";
    duringGameOverQuestion = [this] {
        // Moves the process out of the program folder, so that the check of the current folder
        // passes only if the restart enters it again.
        QDir::setCurrent(QDir::tempPath());
        ui().chkDemo->setChecked(true);
        writeProgramFile(QStringLiteral("ZelmoraFathers.txt"),
                         "A\r\n 900 \r\nB\r\n 800 \r\nC\r\n 700 \r\n");
        // The last line, 1, is what a ticked music box saves. If the restart read this file,
        // chkMusic would come out ticked, so the unticked box at the end shows that it was left
        // alone.
        writeProgramFile(QStringLiteral("ZelmoraVelk.ini"),
                         " 4500 \r\n 1500 \r\nTrue\r\n 1200 \r\n 1500 \r\nTrue\r\nTrue\r\n"
                         " 10500 \r\n 3000 \r\n 1 \r\n");
        copyGameSounds();
    };
    playToTheEnd();
    ASSERT_EQ(againQuestions, 1);

    EXPECT_EQ(QDir::current(), QDir(folder.path())) << "the program's folder entered again";
    EXPECT_FALSE(ui().chkDemo->isChecked());
    EXPECT_FALSE(ui().tmrDemo->isEnabled());
    QListWidget* list = window->sideWindows().lstTable();
    ASSERT_EQ(list->count(), 3) << "the table read again";
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("1. A")));
    // The new game has no points yet and stands under all three entries: 3 + 1 = 4.
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 4")) << "below the new table";
    EXPECT_FALSE(controller->sounds().image(6)->empty()) << "the sounds read again";
    EXPECT_FALSE(window->sideWindows().records()->isVisible()) << "the settings read only once";
    EXPECT_FALSE(ui().chkRec->isChecked());
    EXPECT_EQ(ui().chkMusic->checkState(), Qt::Unchecked);
}

TEST_F(GameOverTest, ARestartDuringAPauseStaysPaused) {
    ui().chkPause->setChecked(true);
    playToTheEnd();
    EXPECT_EQ(againQuestions, 1);
    // Without a pause the restart switches this timer on, as the first test checks; here it has to
    // stay off.
    EXPECT_FALSE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(ui().fraControl->isHidden());
}

TEST_F(GameOverTest, ARestartTicksTheSideWindowBoxesAsTheWindowsStandThen) {
    ui().chkRec->setChecked(true);
    ASSERT_TRUE(window->sideWindows().records()->isVisible());
    // Closed by the window manager while the question is open: hidden, its box left ticked.
    duringGameOverQuestion = [this] { window->sideWindows().records()->close(); };
    playToTheEnd();
    ASSERT_EQ(againQuestions, 1);
    ASSERT_FALSE(window->sideWindows().records()->isVisible());
    // The restart takes the box from the window's real state, hidden, and not from the tick that
    // the close left behind.
    EXPECT_FALSE(ui().chkRec->isChecked());
}

// Typed as the player types: key presses with their characters, to whatever has the keyboard.
void typeKeys(const QString& text) {
    for (const QChar c : text) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}
void pressKey(Qt::Key key) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
}

// What the player does in the name dialog at the end of a game, and the names the records file
// holds afterwards, in table order.
struct EnterNameCase {
    // Serves as the test's name suffix too, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    // Runs while the dialog's own event loop is waiting inside playToTheEnd.
    std::function<void(EnterNameDialog&)> answer;
    // "Tavik" is expected in each case; a cancelled dialog must leave that entry alone in the
    // file.
    QStringList names;
};

// GoogleTest finds this by its argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const EnterNameCase& c, std::ostream* os) {
    *os << c.what;
}

// The game's own name dialog, answered once it has the keyboard.
class EnterNameAtTheEnd : public GameOverTest, public ::testing::WithParamInterface<EnterNameCase> {
  protected:
    void SetUp() override {
        GameOverTest::SetUp();
        // Replaces the fixture's ready-made answer with the program's dialog. The window is then
        // shown and activated, since without an active window no widget has the keyboard and the
        // keys would go nowhere.
        controller->askPlayerName = programsNameQuestion;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The names of the records file, two lines to an entry.
    QStringList namesInTheRecordsFile() {
        QFile file(folder.filePath(QStringLiteral("ZelmoraFathers.txt")));
        // The marker matches no case's names, so a missing file shows up as a readable mismatch.
        if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("(no records file)")};
        const QList<QByteArray> lines = file.readAll().split('\n');
        QStringList names;
        // Splitting "A\r\n 9 \r\n" gives three pieces, the last one empty; i + 1 < size leaves
        // that piece out. chopped(1) takes off the '\r', so each name line has to end in "\r\n".
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            names.append(fromCp1251(lines[i].chopped(1).toStdString()));
        return names;
    }
};

TEST_P(EnterNameAtTheEnd, EntersTheResultUnderExactlyTheTypedNameOnlyWhenClosedByOk) {
    const EnterNameCase& c = GetParam();
    bool answered = false;
    bool closedByTheAnswer = false;
    // playToTheEnd does not return while the dialog is open, so the answer has to come from a
    // timer that fires inside the dialog's loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<EnterNameDialog*>(QApplication::activeModalWidget());
        // Until the dialog is active and its text field has the focus, typed keys would land
        // elsewhere; the next shot tries again 5 ms later.
        if (dialog == nullptr || !dialog->isActiveWindow() ||
            QApplication::focusWidget() != dialog->txtName())
            return;
        // Stopped before answering, so that events handled during the answer cannot start a second
        // one.
        watch.stop();
        answered = true;
        // A dialog the answer leaves open is not waited on for ever.
        QTimer::singleShot(3000, dialog, &QDialog::reject);
        c.answer(*dialog);
        // Read at once, before the delayed reject could hide the dialog and make it look closed by
        // the answer.
        closedByTheAnswer = !dialog->isVisible();
    });
    watch.start(5);
    playToTheEnd();
    watch.stop();

    ASSERT_TRUE(answered) << "no name dialog with the keyboard at the end of the game";
    EXPECT_TRUE(closedByTheAnswer) << "the dialog is still open";
    EXPECT_EQ(againQuestions, 1);
    EXPECT_EQ(namesInTheRecordsFile(), c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EnterNameAtTheEnd,
    ::testing::Values(EnterNameCase{"TypedCyrillicThenEnter",
                                    [](EnterNameDialog&) {
                                        // The first key replaces the preset name, so the result is
                                        // not "UnNamed" with the letters added.
                                        typeKeys(QStringLiteral("Вася"));
                                        pressKey(Qt::Key_Return);
                                    },
                                    {QStringLiteral("Вася"), QStringLiteral("Tavik")}},
                      EnterNameCase{"TypedWithBlanksThenOkClicked",
                                    [](EnterNameDialog& d) {
                                        // The leading and the inner blank both have to survive
                                        // into the file.
                                        typeKeys(QStringLiteral(" Kot 7"));
                                        QTest::mouseClick(d.cmdOk(), Qt::LeftButton);
                                    },
                                    {QStringLiteral(" Kot 7"), QStringLiteral("Tavik")}},
                      EnterNameCase{"TenTypedOfEleven",
                                    [](EnterNameDialog&) {
                                        // Eleven letters are typed and ten are kept: the K is
                                        // lost.
                                        typeKeys(QStringLiteral("ABCDEFGHIJK"));
                                        pressKey(Qt::Key_Return);
                                    },
                                    {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("Tavik")}},
                      EnterNameCase{"PresetUntouchedThenEnter",
                                    [](EnterNameDialog&) { pressKey(Qt::Key_Return); },
                                    {QStringLiteral("UnNamed"), QStringLiteral("Tavik")}},
                      EnterNameCase{"EmptiedThenEnterGivesTheDate",
                                    [](EnterNameDialog&) {
                                        // One Backspace empties the whole seven-letter preset,
                                        // which works only because it is selected when the dialog
                                        // opens. The empty name is then stored as a date.
                                        pressKey(Qt::Key_Backspace);
                                        pressKey(Qt::Key_Return);
                                    },
                                    {QStringLiteral("22.12.2026"), QStringLiteral("Tavik")}},
                      EnterNameCase{"TypedThenTheCloseBox",
                                    [](EnterNameDialog& d) {
                                        typeKeys(QStringLiteral("Вася"));
                                        // Closes through the window handle, not through the widget
                                        // as the later case with d.close() does.
                                        d.windowHandle()->close();
                                    },
                                    {QStringLiteral("Tavik")}},
                      EnterNameCase{"ACloseRequestFromElsewhere",
                                    [](EnterNameDialog& d) {
                                        QCloseEvent request;
                                        QApplication::sendEvent(&d, &request);
                                    },
                                    {QStringLiteral("Tavik")}},
                      EnterNameCase{"ClosedByProgramCode",
                                    [](EnterNameDialog& d) { d.close(); },
                                    {QStringLiteral("Tavik")}},
                      EnterNameCase{"EscIsNoAnswerTheCloseBoxAfterItCancels",
                                    [](EnterNameDialog& d) {
                                        // A QDialog rejects on Escape by default; this one must
                                        // stay open and still accept a later answer.
                                        pressKey(Qt::Key_Escape);
                                        EXPECT_TRUE(d.isVisible()) << "Esc closed the dialog";
                                        d.windowHandle()->close();
                                    },
                                    {QStringLiteral("Tavik")}},
                      EnterNameCase{"EscIsNoAnswerEnterAfterItEntersThePreset",
                                    [](EnterNameDialog&) {
                                        pressKey(Qt::Key_Escape);
                                        pressKey(Qt::Key_Return);
                                    },
                                    {QStringLiteral("UnNamed"), QStringLiteral("Tavik")}}),
    [](const ::testing::TestParamInfo<EnterNameCase>& info) {
        return std::string(info.param.what);
    });

}  // namespace
}  // namespace zelmora::testing
