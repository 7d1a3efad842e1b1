#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/Game.h"
#include "ui/widgets/ControlTable.h"
#include "ui/widgets/WellPainter.h"
#include "ui/windows/MainWindowControls.h"
#include "ui/windows/SideWindows.h"
#include "ui/windows/WindowControls.h"
#include "ui/windows/WindowTimers.h"

class QListWidget;

namespace zelmora {

// The four menu buttons that flash after the running score overtakes an entry.
enum class MenuButton { Pause, Help, Demo, Exit };  // chkPause, chkHelp, chkDemo, chkExit

// The game's main window: the well, the next figure, the score displays, the control pad, the
// menu and the switches of the side windows. It draws the game it is given, lines the side
// windows up beside itself and keeps its one size and place; what the player does in it, and
// what its timers and the game ask of the flow, it reports by signals.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(const Game& game);
    ~MainWindow() override;

    // The controls in the window's order, as the help tour walks them.
    ControlTable& controls() { return table_; }
    // The controls themselves, for the tests to look at and work; the program outside this
    // window goes through the operations below.
    MainWindowControls& ui() { return ui_; }
    SideWindows& sideWindows() { return side_; }

    // The place the window opens at before the settings give it its saved one: the middle of
    // the screen, which is also what a fresh settings file records.
    void placeAtScreenCentre();
    // The pause by Esc minimises the window; the end of a pause brings it back to the front.
    void minimize();
    void showNormalAndActivate();
    void focusWell();
    // The menu's switches as the game reads and sets them.
    bool paused() const;  // chkPause ticked
    void togglePause();
    bool demoTicked() const;
    void untickDemo();
    bool helpTicked() const;
    void untickHelp();
    bool musicOn() const;  // chkMusic ticked or greyed
    Qt::CheckState musicBox() const;
    void setMusicBox(Qt::CheckState state);
    Color menuColor() const;  // the menu buttons' back colour now, taken from chkPause
    // The records list; the lines marked `unsaved` are results the file does not hold yet.
    void showRecordsList(const std::vector<QString>& lines, const std::vector<bool>& unsaved = {});
    // The records window's list itself, which the help tour lights.
    QListWidget* recordsList();
    // The side-window boxes are ticked exactly when their windows show.
    void tickSideWindowBoxes();
    // A word to the player over the well, about the records table (a game end that waits for
    // it, a result not stored yet); an empty text takes it away, and so do `ms` milliseconds
    // when given.
    void showNotice(const QString& text, int ms = 0);
    QString notice() const;

    // The window's steps of every start: its back turns black, the circle takes the colour the
    // rules drew, the layout (the same at every call), the pause label to fraControl's corner,
    // and the statistics of the last game cleared.
    void setBackBlack();
    void setCircleColor(Color color);
    // The design's name for the start's layout step: it places the well, the pad and the next
    // figure's preview and sets the well's scale; it minimises nothing (minimize() does).
    void Minimize_Window();
    void placePauseLabel();
    void clearStatistics();
    // The drawing routines of the well.
    void Draw_Array_C();
    void Draw_Grid();
    void Draw_Figure();
    QRect nextFigureRect() const;  // the preview square in pixels of the client area

    int16_t intNextX = 0;
    int16_t intNextY = 0;

    // What the game's presenter shows: a label's caption (UTF-8), fore colour and visibility, a
    // pad button's colour, the drop button's enabled state, the pad (while it is away the pause
    // label shows in its place), a statistics line (only appended; the per-figure line is also
    // selected), and the next and the future figures.
    void setCaption(Label label, std::string_view text);
    void setForeColor(Label label, Color color);
    void setLabelVisible(Label label, bool visible);
    void setButtonColor(Button button, Color color);
    void setDropEnabled(bool enabled);
    void setControlPadVisible(bool visible);
    void appendStatistic(std::string_view line, bool select);
    void drawNextFigure();
    void drawFuture();

    // The window's timers, switched by the game's controller, which keeps the schedule; their
    // ticks come out as timerTicked. An interval is the delay until the timer's next tick,
    // counted from now; 0 means as soon as possible.
    void setTimer(Timer timer, bool enabled);
    bool timerEnabled(Timer timer) const;
    void setTimerInterval(Timer timer, int ms);

    // What the live standing shows besides the labels: the records list's line (0-based)
    // selected, and a menu button's back colour.
    void selectTableLine(int index);
    void setMenuButtonColor(MenuButton button, Color color);

  signals:
    // Esc or an arrow, before any control sees it, as a virtual-key code.
    void keyPressed(int virtualKey);
    void keyReleased(int virtualKey);
    // The menu's switches, by the player or by the window (a minimised window is paused).
    void pauseToggled(bool paused);
    void demoToggled(bool ticked);
    void helpToggled(bool ticked);
    // A button of the control pad, by any mouse button.
    void padPressed(zelmora::Button button);
    void padReleased(zelmora::Button button);
    void timerTicked(zelmora::Timer timer);
    // The window is about to close, its side windows still open.
    void closing();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void wireControls();
    QLabel* labelOf(Label label) const;
    PadButton* buttonOf(Button button) const;
    GameTimer* gameTimerOf(Timer timer) const;
    void Draw_Next_Figure(QPainter& painter);
    void Form_Resize();
    void chkAuto_Click();
    int outerWidth(const QWidget* window) const;

    const Game& game_;
    ControlTable table_;
    MainWindowControls ui_;
    SideWindows side_;
    WellPainter wellPainter_;
    QPoint normalPlace_;             // the client area's place in the normal state, to come back to
    QElapsedTimer widenedByOthers_;  // since the window manager last widened the window unasked
    QLabel* notice_ = nullptr;       // made at its first word
    int noticeShown_ = 0;            // words given: a timed one goes only if no other came since
};

}  // namespace zelmora
