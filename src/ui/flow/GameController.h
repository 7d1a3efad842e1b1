#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/MusikModule.h"
#include "audio/SoundSet.h"
#include "engine/Game.h"
#include "records/RecordsTable.h"
#include "records/Standing.h"
#include "settings/SettingsFile.h"
#include "ui/flow/GamePresenter.h"
#include "ui/flow/StandingPresenter.h"
#include "ui/flow/WindowSettings.h"
#include "ui/windows/WindowControls.h"
#include "ui/windows/WindowTimers.h"

namespace zelmora {

class Clock;
class HelpTour;
class MainWindow;
class RandomSource;

// The program's flow around the rules. It owns the game, the main window, the records table with
// the running standing, the settings file, the sounds and the help tour, and runs what happens
// between them: the start of every game, the player's keys, pad and demo turned into the game's
// press handlers, the pause, the end of a game with its two questions, and the settings written
// at the close. The main window draws the game, lines its side windows up and keeps its size;
// what the player does there and its timers' ticks it reports by signals, which the controller
// turns into the handlers of the game, the standing and the help tour.
//
// The controller keeps the schedule: it alone switches the window's timers (tmrDown, tmrLevel,
// tmrMigCountLines, tmrMigMenuControls, tmrDemo) and routes their ticks. The game and the
// standing switch none; they report what happened that starts or stops one.
//
// The folder and the three hooks below may be replaced between the construction and Form_Load;
// the records and settings files are opened in the folder on first use.
class GameController : public QObject, public GameEvents {
    Q_OBJECT
  public:
    // Null sources mean the program's own generator and the system clock.
    explicit GameController(RandomSource* random = nullptr, Clock* clock = nullptr);
    ~GameController() override;

    // The main window's Load: its opening place, then the start sequence of the first game.
    void Form_Load();
    // The start sequence of every game, in its order.
    void Start_Game();
    // One tick of tmrDown, and the end of the game once a tick has found it over.
    void tmrDown_Timer();
    // The end of a game with its result in whole points: the records table, then the
    // question; returns after a restart, or after the process has been told to end.
    void Finish_Game(int32_t lngResult);

    // Input: what the keys call; the pad's buttons and the demo reach the same press handlers.
    void Form_KeyDown(int KeyCode);
    void Form_KeyUp(int KeyCode);

    // GameEvents, heard from the game: its sounds, and after every landing the running score's
    // standing against the records list.
    void soundPlayed(Sound sound) override;
    void figureLanded(int32_t score) override;
    // GameEvents of the schedule: each switches the timer it concerns.
    void levelRose(int16_t level) override;
    void levelFlashDone() override;
    void lineBonusBlinks() override;
    void lineBonusBlinkDone() override;
    void gamePaused(bool paused) override;
    void gameOver() override;
    void demoStepped(int32_t delayMs) override;

    // The real dialogs and the end of the process by default, replaceable so a test can answer
    // and survive.
    RecordsTable::NameAsker askPlayerName;  // nothing: the dialog was not closed by OK
    std::function<bool()> askPlayAgain;     // true: "Да"
    std::function<void()> endProcess;

    QString programFolder;  // the working directory of the game: the executable's folder

    MainWindow& window() { return *window_; }
    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    HelpTour& helpTour() { return *tour_; }
    SoundSet& sounds() { return sounds_; }
    const Standing& standing() const { return *standing_; }
    const StandingPresenter& standingPresenter() const { return *standingPresenter_; }
    RecordsTable& recordsTable();

  private:
    void wireWindow();
    void padPressed(Button button);
    void padReleased(Button button);
    void timerTicked(Timer timer);
    void chkPause_Click(bool paused);
    void chkDemo_Click(bool ticked);
    void Form_Unload();

    // The records table, the standing and the settings.
    void loadRecords();
    // The wait for the records lock, which paints the windows and tells a long one.
    void recordsWait(int ms);
    // Tells the player of results the table does not hold yet, at a game end or a start.
    void showRecordsWord(bool gameEnd);
    void Fill_Best_Table();
    void Clear_Best_Table();
    void restoreWindows();
    SettingsFile& settingsFile();

    std::unique_ptr<RandomSource> ownRandom_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_ = nullptr;
    MusikModule musik_;
    SoundSet sounds_{musik_};
    // The presenter comes first, then the game that reports to it and the window that draws the
    // game, to which the presenter is bound; the window goes first.
    GamePresenter presenter_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<StandingPresenter> standingPresenter_;
    std::unique_ptr<Standing> standing_;
    std::unique_ptr<HelpTour> tour_;
    std::unique_ptr<WindowSettings> windowSettings_;
    std::unique_ptr<RecordsTable> records_;
    std::unique_ptr<SettingsFile> settings_;
    std::vector<QString> tableLines_;  // the records list as filled at the game's start
    // While a game end saves its result: when its wait for the lock becomes worth a word.
    std::optional<QDeadlineTimer> waitingSince_;
    static constexpr int kWaitWordMs = 500;
    static constexpr int kStartWordMs = 8000;  // a start's word goes again after this
    bool blnSettingsLoaded = false;
    bool blnEscape = false;  // the pause comes from Esc, which also minimises the window
};

}  // namespace zelmora
