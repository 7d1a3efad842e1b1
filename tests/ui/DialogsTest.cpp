/*
 * Opens the dialogs that ask for a player's name and for another game, works them with keys,
 * clicks and pastes, and checks what they report. They are shown with show() rather than run by
 * exec(), so the test goes on while one is open and then reads its fields: PlayerName and
 * bCancelRecord, or blnContinue. open() must come before key(), which sends to whatever has the
 * focus. Tables of cases give each way of answering a fresh dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ui/desktop/MotifHints.h"
#include "ui/windows/EnterNameDialog.h"
#include "ui/windows/GameOverDialog.h"

namespace zelmora {
namespace {

// Shows a dialog over a shown owner, the way the game does, and waits until it has the
// keyboard.
void open(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Types text as key presses with characters, which also works for letters outside Latin-1.
void type(QWidget* widget, const QString& text) {
    // Each character is an event of its own, so the box takes or refuses them one by one. The loop
    // goes by UTF-16 units, which suits texts without surrogate pairs.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A dialog's title bar: a caption and a close box, without the window menu Qt adds to its flags.
const MotifHints kCloseBoxOnly{
    MotifHints::kFunctions | MotifHints::kDecorations,
    MotifHints::kMove | MotifHints::kResize | MotifHints::kClose,
    MotifHints::kBorder | MotifHints::kResizeHandle | MotifHints::kTitle};

// Going to the focused widget rather than to the dialog lets Tab and then Return reach the button
// Tab moved to.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

class NameDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        owner.setGeometry(300, 200, 402, 533);
        owner.show();
        open(dialog);
    }
    // Declared before the dialog and so destroyed after it: the dialog is a member, and an owner
    // that went first would delete it as its child.
    QWidget owner;
    EnterNameDialog dialog{&owner};
};

TEST_F(NameDialog, OpensWithThePresetNameSelectedInTheFocusedTextBox) {
    EXPECT_EQ(dialog.objectName(), "frmEnterName");
    EXPECT_EQ(dialog.windowTitle(), "ZelmoraPro");
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtName());
    EXPECT_EQ(dialog.txtName()->text(), "UnNamed");
    EXPECT_EQ(dialog.txtName()->selectedText(), "UnNamed");
    EXPECT_TRUE(dialog.PlayerName.isEmpty());
    EXPECT_EQ(dialog.size(), QSize(161, 95));
    // Centred, give or take the half pixel of an odd size.
    EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              1);
}

TEST_F(NameDialog, IsAFixedToolWindowWithACloseBoxOnly) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt's window types share bits, so the type is compared whole under the mask; a test for the
    // Dialog bits would also hold for a Tool.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The hints are worked out from the flags alone, so they still list resizing; the fixed size
    // comes from the equal minimum and maximum.
    EXPECT_EQ(toolWindowMotifHints(flags), kCloseBoxOnly);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// act must leave the dialog closed. An empty name does not tell how that happened: the emptied box
// and the close box both give one, and only cancelRecord differs.
struct NameCase {
    const char* what;
    std::function<void(EnterNameDialog&)> act;
    QString playerName;
    bool cancelRecord;
};

TEST_F(NameDialog, ReportsTheNameOnlyWhenClosedThroughOk) {
    const NameCase cases[] = {
        {"Enter on the untouched preset", [](EnterNameDialog&) { key(Qt::Key_Return); }, "UnNamed",
         false},
        {"keypad Enter", [](EnterNameDialog&) { key(Qt::Key_Enter); }, "UnNamed", false},
        {"typing replaces the selected preset",
         [](EnterNameDialog& d) {
             type(d.txtName(), QStringLiteral("Вася"));
             key(Qt::Key_Return);
         },
         QStringLiteral("Вася"), false},
        {"blanks are kept as typed",
         [](EnterNameDialog& d) {
             type(d.txtName(), " a b ");
             QTest::mouseClick(d.cmdOk(), Qt::LeftButton);
         },
         " a b ", false},
        {"an emptied box gives an empty name",
         [](EnterNameDialog&) {
             // The preset is selected at opening, so one Backspace empties the box.
             key(Qt::Key_Backspace);
             key(Qt::Key_Return);
         },
         "", false},
        {"Enter on the focused Ok button",
         [](EnterNameDialog&) {
             key(Qt::Key_Tab);
             key(Qt::Key_Return);
         },
         "UnNamed", false},
        {"the close box", [](EnterNameDialog& d) { d.close(); }, "", true},
        {"Esc is no answer: Enter after it still records the name",
         [](EnterNameDialog&) {
             // The Return below can record the name only if the dialog is still open after Esc.
             key(Qt::Key_Escape);
             key(Qt::Key_Return);
         },
         "UnNamed", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        owner.show();
        EnterNameDialog d(&owner);
        // The fixture's own dialog is open as well, so this one must become active before key() is
        // used.
        open(d);
        c.act(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.PlayerName, c.playerName);
        EXPECT_EQ(d.bCancelRecord, c.cancelRecord);
    }
}

TEST_F(NameDialog, TakesTenCharactersTypedOrPastedAndRefusesTheEleventh) {
    QLineEdit* box = dialog.txtName();
    type(box, "ABCDEFGHIJK");
    EXPECT_EQ(box->text(), "ABCDEFGHIJ");

    QApplication::clipboard()->setText("X");
    box->paste();
    EXPECT_EQ(box->text(), "ABCDEFGHIJ");

    // With the old text selected the paste replaces it, and one that is too long is cut to ten
    // characters, not refused.
    box->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖ"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"));
}

TEST_F(NameDialog, RefusesWhatTheRecordsFileCannotHold) {
    QLineEdit* box = dialog.txtName();
    box->clear();
    type(box, QStringLiteral("Ab日€"));
    EXPECT_EQ(box->text(), QStringLiteral("Ab€"));

    // Three characters leave room for seven more, so length is not what stops these: one unfit
    // character refuses the whole paste, even the x and y around a line break.
    for (const QString& pasted :
         {QStringLiteral("日本"), QStringLiteral("x\r\ny"), QStringLiteral("t\tab")}) {
        SCOPED_TRACE(pasted.toStdString());
        QApplication::clipboard()->setText(pasted);
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("Ab€"));
    }
    key(Qt::Key_Return);
    EXPECT_EQ(dialog.PlayerName, QStringLiteral("Ab€"));
}

class GameOver : public ::testing::Test {
  protected:
    void SetUp() override { owner.show(); }
    QWidget owner;
};

TEST_F(GameOver, OpensWithYesFocused) {
    GameOverDialog d(&owner);
    open(d);
    EXPECT_EQ(d.objectName(), "frmGameOver");
    EXPECT_EQ(d.windowTitle(), "ZelmoraPro");
    EXPECT_EQ(QApplication::focusWidget(), d.cmdYes());
    EXPECT_EQ(d.cmdYes()->text(), QStringLiteral("Да"));
    EXPECT_EQ(d.cmdNo()->text(), QStringLiteral("Нет"));
    EXPECT_EQ(d.size(), QSize(170, 80));
    EXPECT_EQ(d.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(toolWindowMotifHints(d.windowFlags()), kCloseBoxOnly);
    // False before an answer, so a dialog closed without one counts as a no.
    EXPECT_FALSE(d.blnContinue);
}

// closed tells Esc from the ways of saying no, since blnContinue is false for both.
struct AnswerCase {
    const char* what;
    std::function<void(GameOverDialog&)> act;
    bool closed;
    bool blnContinue;
};

TEST_F(GameOver, ContinuesOnlyAfterYes) {
    const AnswerCase cases[] = {
        {"Enter", [](GameOverDialog&) { key(Qt::Key_Return); }, true, true},
        {"space on the focused Да", [](GameOverDialog&) { key(Qt::Key_Space); }, true, true},
        {"a click on Да", [](GameOverDialog& d) { QTest::mouseClick(d.cmdYes(), Qt::LeftButton); },
         true, true},
        {"a click on Нет", [](GameOverDialog& d) { QTest::mouseClick(d.cmdNo(), Qt::LeftButton); },
         true, false},
        {"Tab to Нет, then space",
         [](GameOverDialog&) {
             key(Qt::Key_Tab);
             key(Qt::Key_Space);
         },
         true, false},
        {"Tab to Нет, then Enter",
         [](GameOverDialog&) {
             // Enter presses the focused button, so after Tab it no longer means Да.
             key(Qt::Key_Tab);
             key(Qt::Key_Return);
         },
         true, false},
        {"the close box", [](GameOverDialog& d) { d.close(); }, true, false},
        {"Esc is no answer", [](GameOverDialog&) { key(Qt::Key_Escape); }, false, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since an answer stays in the object; it goes at the end of the
        // turn, also when Esc has left it open.
        GameOverDialog d(&owner);
        open(d);
        c.act(d);
        EXPECT_EQ(!d.isVisible(), c.closed);
        EXPECT_EQ(d.blnContinue, c.blnContinue);
    }
}

}  // namespace
}  // namespace zelmora
