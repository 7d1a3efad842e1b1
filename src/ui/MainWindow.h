#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/MusikModule.h"
#include "audio/SoundSet.h"
#include "engine/Game.h"
#include "engine/GameView.h"
#include "records/RecordsTable.h"
#include "records/Standing.h"
#include "records/StandingView.h"
#include "settings/SettingsFile.h"
#include "ui/ControlTable.h"
#include "ui/MainWindowControls.h"
#include "ui/SideWindows.h"
#include "ui/WindowSettings.h"

namespace zelmora {

class HelpTour;
class KeyPreview;
class RandomSource;
class Clock;

// The game's main window: the well, the next figure, the score displays, the control pad, the
// menu and the switches of the side windows. It shows the game of its engine and turns the
// player's keys and clicks into the engine's press and release handlers.
class MainWindow : public QWidget, public GameView, public StandingView {
    Q_OBJECT
  public:
    // Null sources mean the program's own generator and the system clock.
    explicit MainWindow(RandomSource* random = nullptr, Clock* clock = nullptr);
    ~MainWindow() override;

    // The window's Load: the start sequence of the first game.
    void Form_Load();

    Game& game() { return *game_; }
    ControlTable& controls() { return table_; }
    MainWindowControls& ui() { return ui_; }
    SideWindows& sideWindows() { return side_; }
    HelpTour& helpTour() { return *tour_; }
    const SoundSet& sounds() const { return sounds_; }
    const MusikModule& musik() const { return musik_; }

    // What Finish_Game asks and does; the real dialogs and the end of the process by default,
    // replaceable so a test can answer and survive.
    RecordsTable::NameAsker askPlayerName;  // nothing: the dialog was not closed by OK
    std::function<bool()> askPlayAgain;     // true: "Да"
    std::function<void()> endProcess;

    // The four drawing routines of the well and the layout step.
    void Minimize_Window(bool Minimize);
    void Draw_Array_C();
    void Draw_Grid();
    void Draw_Figure();
    QRect nextFigureRect() const;  // the preview square in pixels of the client area

    // A sound by its number: 1 sndZelmora, 2 sndDown, 3 sndLeft, 4 sndRight, 5 sndRotate,
    // 6 sndDrop, 7 sndDelLine; any other number, an empty image or "Music" off is silence.
    void Play_Sound_Number(uint8_t n) { sounds_.Play_Sound_Number(n); }

    // Input: what the keys, the buttons and the demo call.
    void Form_KeyDown(int KeyCode);
    void Form_KeyUp(int KeyCode);

    int16_t intNextX = 0;
    int16_t intNextY = 0;
    bool blnEscape = false;
    Color lngMenuColor = 0x000000C0;
    bool bCancelRecord = true;
    QString programFolder;  // the working directory of the game: the executable's folder

    // GameView
    void setCaption(Label label, std::string_view text) override;
    void setForeColor(Label label, Color color) override;
    Color foreColor(Label label) const override;
    void setLabelVisible(Label label, bool visible) override;
    void setButtonColor(Button button, Color color) override;
    void setDropEnabled(bool enabled) override;
    void setCircleColor(Color color) override;
    void clearStatistics() override;
    void appendStatistic(std::string_view line, bool select) override;
    void playSound(Sound sound) override;
    void drawWell() override { Draw_Array_C(); }
    void drawGrid() override { Draw_Grid(); }
    void drawFigure() override { Draw_Figure(); }
    void drawNextFigure() override;
    void drawFuture() override;
    void setTimer(Timer timer, bool enabled) override;
    bool timerEnabled(Timer timer) const override;
    void setTimerInterval(Timer timer, int ms) override;
    void enterProgramFolder() override;
    void rememberMenuColor() override;
    void stopDemo() override;
    void setBackBlack() override;
    bool paused() const override;
    void setControlPadVisible(bool visible) override;
    void layoutWindow() override { Minimize_Window(true); }
    void placePauseLabel() override;
    void loadRecords() override;
    void restoreWindows() override;
    void loadSounds() override;
    void updatePlace(int32_t points) override;
    void finishGame(int32_t points) override;

    // StandingView (the label, statistics and timer operations are shared with GameView)
    void selectTableLine(int index) override;
    void setMenuButtonColor(MenuButton button, Color color) override;

    RecordsTable& recordsTable();
    const Standing& standing() const { return standing_; }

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
    QWidget* buttonOf(Button button) const;
    GameTimer* gameTimerOf(Timer timer) const;
    void Draw_Next_Figure(QPainter& painter);
    void Form_Resize();
    void chkPause_Click();
    void chkDemo_Click();
    void chkExit_Click();
    void chkAuto_Click();
    int outerWidth(const QWidget* window) const;
    void focusWell();

    // The records table, the standing and the settings.
    void Fill_Best_Table();
    void Clear_Best_Table();
    SettingsFile& settingsFile();

    std::unique_ptr<RandomSource> ownRandom_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_ = nullptr;
    std::unique_ptr<Game> game_;
    std::unique_ptr<HelpTour> tour_;
    ControlTable table_;
    MainWindowControls ui_;
    SideWindows side_;
    MusikModule musik_;
    SoundSet sounds_{musik_};
    KeyPreview* keys_ = nullptr;
    std::unique_ptr<RecordsTable> records_;
    WindowSettings windowSettings_{*this};
    std::unique_ptr<SettingsFile> settings_;
    Standing standing_{*this};
    std::vector<QString> tableLines_;  // the records list as filled at the game's start
    bool blnSettingsLoaded = false;
    QPoint normalPlace_;  // the frame's place in the normal state, to come back to
};

}  // namespace zelmora
