#include "ui/flow/GameController.h"

#include <QApplication>
#include <QDir>
#include <utility>

#include "platform/Clock.h"
#include "platform/FreedMemory.h"
#include "platform/Random.h"
#include "ui/desktop/KeyPreview.h"
#include "ui/desktop/PaintingWait.h"
#include "ui/flow/HelpTour.h"
#include "ui/windows/EnterNameDialog.h"
#include "ui/windows/GameOverDialog.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

GameController::GameController(RandomSource* random, Clock* clock) {
    if (random == nullptr) {
        ownRandom_ = std::make_unique<Random>();
        random = ownRandom_.get();
    }
    if (clock == nullptr) {
        ownClock_ = std::make_unique<SystemClock>();
        clock = ownClock_.get();
    }
    clock_ = clock;
    programFolder = QCoreApplication::applicationDirPath();

    // The presenter, the game that reports to it, then the window that draws the game, to which
    // the presenter is bound: the game reports nothing before its first start.
    game_ = std::make_unique<Game>(presenter_, *this, *random, *clock_);
    window_ = std::make_unique<MainWindow>(std::as_const(*game_));
    presenter_.bind(window_.get());
    standingPresenter_ = std::make_unique<StandingPresenter>(*window_);
    standing_ = std::make_unique<Standing>(*standingPresenter_);
    tour_ = std::make_unique<HelpTour>(*window_, *random, sounds_);
    windowSettings_ = std::make_unique<WindowSettings>(*window_);
    // The sounds outlive the window: without it they are silent.
    musik_.setMusicSwitch([this] { return window_ && window_->musicOn(); });
    // Between two sounds the audio device rests; whether all is quiet is looked at on this
    // thread's event loop, where the sounds are played.
    MusikModule::letDeviceRest([](std::function<void()> look) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(look), Qt::QueuedConnection);
    });
    wireWindow();

    askPlayerName = [this]() -> std::optional<QString> {
        EnterNameDialog dialog(window_.get());
        dialog.exec();
        if (dialog.bCancelRecord) return std::nullopt;
        return dialog.PlayerName;
    };
    askPlayAgain = [this] {
        GameOverDialog dialog(window_.get());
        dialog.exec();
        return dialog.blnContinue;
    };
    endProcess = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
}

// The window goes before the game, which reports nothing meanwhile.
GameController::~GameController() {
    MusikModule::letDeviceRest({});
    presenter_.bind(nullptr);
}

void GameController::wireWindow() {
    MainWindow& w = *window_;
    connect(&w, &MainWindow::keyPressed, this, &GameController::Form_KeyDown);
    connect(&w, &MainWindow::keyReleased, this, &GameController::Form_KeyUp);
    connect(&w, &MainWindow::pauseToggled, this, &GameController::chkPause_Click);
    connect(&w, &MainWindow::demoToggled, this, &GameController::chkDemo_Click);
    connect(&w, &MainWindow::helpToggled, this, [this] { tour_->chkHelp_Click(); });
    connect(&w, &MainWindow::padPressed, this, &GameController::padPressed);
    connect(&w, &MainWindow::padReleased, this, &GameController::padReleased);
    connect(&w, &MainWindow::timerTicked, this, &GameController::timerTicked);
    connect(&w, &MainWindow::closing, this, &GameController::Form_Unload);
}

// --- Start --------------------------------------------------------------------------------------

void GameController::Form_Load() {
    window_->placeAtScreenCentre();
    Start_Game();
}

void GameController::Start_Game() {
    MainWindow& w = *window_;
    QDir::setCurrent(programFolder);
    standingPresenter_->setMenuColor(w.menuColor());
    w.untickDemo();
    w.setTimer(Timer::Demo, false);
    // The window's and the records table's steps of the start, between the rules' own.
    struct WindowSteps final : StartSteps {
        explicit WindowSteps(GameController& c) : c(c) {}
        void wellEmptied() override { c.window_->setBackBlack(); }
        void colorsDrawn() override { c.window_->setCircleColor(c.game_->lngCircleColor()); }
        bool paused() const override { return c.window_->paused(); }
        void countersReset() override {
            c.window_->Minimize_Window();
            c.window_->placePauseLabel();
        }
        void figuresDealt() override {
            c.loadRecords();
            c.window_->clearStatistics();
        }
        GameController& c;
    } steps(*this);
    game_->Start(steps);
    restoreWindows();
    w.drawFuture();
    sounds_.load(QDir(programFolder).absolutePath().toStdString());
}

void GameController::loadRecords() {
    recordsTable().Load_Best_Table();
    showRecordsWord(false);
    Fill_Best_Table();
    standing_->startGame(static_cast<int>(tableLines_.size()));
}

// The settings once per process; then the side-window boxes tell which windows show.
void GameController::restoreWindows() {
    if (!blnSettingsLoaded) {
        settingsFile().Load_Settings();
        windowSettings_->showPending();
        blnSettingsLoaded = true;
    }
    window_->tickSideWindowBoxes();
}

// --- The game ---------------------------------------------------------------------------------

void GameController::tmrDown_Timer() {
    if (game_->tmrDown_Timer() == TickOutcome::GameOver) Finish_Game(game_->lngResult());
}

void GameController::soundPlayed(Sound sound) {
    sounds_.play(sound);
}

void GameController::figureLanded(int32_t score) {
    // An overtaking sweeps the menu buttons; one that comes during a sweep joins it.
    if (standing_->Update_Place(score, tableLines_) &&
        !window_->timerEnabled(Timer::MigMenuControls))
        window_->setTimer(Timer::MigMenuControls, true);
}

// --- The schedule -------------------------------------------------------------------------------

void GameController::levelRose(int16_t) {
    window_->setTimer(Timer::Level, true);
}

void GameController::levelFlashDone() {
    window_->setTimer(Timer::Level, false);
}

void GameController::lineBonusBlinks() {
    window_->setTimer(Timer::MigCountLines, true);
}

void GameController::lineBonusBlinkDone() {
    window_->setTimer(Timer::MigCountLines, false);
}

void GameController::gamePaused(bool paused) {
    window_->setTimer(Timer::Down, !paused);
}

void GameController::gameOver() {
    window_->setTimer(Timer::Down, false);
}

void GameController::demoStepped(int32_t delayMs) {
    window_->setTimerInterval(Timer::Demo, delayMs);
}

// The control pad: a press moves, a release resets the colours and hands the focus back.
void GameController::padPressed(Button button) {
    Game& g = *game_;
    switch (button) {
        case Button::Left:
            g.Press_Left_Right(0);
            break;
        case Button::Right:
            g.Press_Left_Right(2);
            break;
        case Button::Rotate:
            g.Press_Rotate();
            break;
        case Button::Down:
            g.Press_Down();
            window_->focusWell();  // the button is disabled now and cannot report its release
            break;
    }
}

void GameController::padReleased(Button button) {
    switch (button) {
        case Button::Left:
        case Button::Right:
            game_->Release_Left_Right();
            break;
        case Button::Rotate:
            game_->Release_Rotate();
            break;
        case Button::Down:
            break;
    }
    window_->focusWell();
}

void GameController::timerTicked(Timer timer) {
    switch (timer) {
        case Timer::Down:
            tmrDown_Timer();
            break;
        case Timer::Level:
            game_->tmrLevel_Timer();
            break;
        case Timer::MigCountLines:
            game_->tmrMigCountLines_Timer();
            break;
        case Timer::MigMenuControls:
            if (!standingPresenter_->tmrMigMenuControls_Timer())
                window_->setTimer(Timer::MigMenuControls, false);
            break;
        case Timer::Demo:
            game_->tmrDemo_Timer();
            break;
    }
}

void GameController::Form_KeyDown(int KeyCode) {
    Game& g = *game_;
    switch (KeyCode) {
        case KeyPreview::kEscape:
            blnEscape = true;
            window_->togglePause();
            break;
        case KeyPreview::kLeft:
            if (g.blnGame()) g.Press_Left_Right(0);
            break;
        case KeyPreview::kUp:
            if (g.blnGame()) g.Press_Rotate();
            break;
        case KeyPreview::kRight:
            if (g.blnGame()) g.Press_Left_Right(2);
            break;
        case KeyPreview::kDown:
            if (g.blnGame() && g.blnDownEnabled()) g.Press_Down();
            break;
        default:
            break;
    }
}

void GameController::Form_KeyUp(int KeyCode) {
    switch (KeyCode) {
        case KeyPreview::kLeft:
        case KeyPreview::kRight:
            game_->Release_Left_Right();
            window_->focusWell();
            break;
        case KeyPreview::kUp:
            game_->Release_Rotate();
            window_->focusWell();
            break;
        default:
            break;
    }
}

void GameController::chkPause_Click(bool paused) {
    MainWindow& w = *window_;
    game_->Pause(paused);
    if (!paused)
        w.showNormalAndActivate();
    else if (blnEscape)
        w.minimize();
    blnEscape = false;
    w.Draw_Figure();
    w.drawNextFigure();
    w.focusWell();
}

void GameController::chkDemo_Click(bool ticked) {
    window_->setTimer(Timer::Demo, ticked);
    window_->focusWell();
}

// --- End of a game ------------------------------------------------------------------------------

void GameController::Finish_Game(int32_t lngResult) {
    window_->setTimer(Timer::Demo, false);
    tour_->closePage();
    // The demo is stopped once more right before the name is asked. Whatever the table makes of
    // the result, the game goes on: one that could not be stored is listed until the next start,
    // and the player is told before the question.
    waitingSince_ = QDeadlineTimer(kWaitWordMs);
    static_cast<void>(recordsTable().Add_Record(lngResult, [this]() -> std::optional<QString> {
        window_->setTimer(Timer::Demo, false);
        waitingSince_.reset();
        std::optional<QString> name;
        if (askPlayerName) name = askPlayerName();
        waitingSince_ = QDeadlineTimer(kWaitWordMs);
        return name;
    }));
    waitingSince_.reset();
    showRecordsWord(true);
    Fill_Best_Table();
    if (askPlayAgain()) {
        // The game and its dialogs are over: what they freed goes back to the system.
        releaseFreedMemory();
        game_->Prepare_Restart();
        Clear_Best_Table();
        Start_Game();
    } else {
        tour_->abandon();
        endProcess();
    }
}

// The window is closing, its side windows still open to report their places.
void GameController::Form_Unload() {
    settingsFile().Save_Settings();
}

// --- Records and settings ---------------------------------------------------------------------

RecordsTable& GameController::recordsTable() {
    if (!records_) {
        records_ = std::make_unique<RecordsTable>(programFolder, *clock_);
        records_->setLockWait([this](int ms) { recordsWait(ms); });
    }
    return *records_;
}

void GameController::recordsWait(int ms) {
    // A game end that waits for the table says so once the wait is long enough to notice.
    if (waitingSince_ && waitingSince_->hasExpired()) {
        window_->showNotice(QStringLiteral(
            "Ожидание таблицы рекордов: файл ZelmoraFathers.txt сейчас занят или недоступен…"));
        waitingSince_.reset();
    }
    PaintingWait::wait(ms);
}

void GameController::showRecordsWord(bool gameEnd) {
    const RecordsTable& table = recordsTable();
    if (table.pending().empty()) {
        window_->showNotice({});
    } else if (!table.pendingKept()) {
        window_->showNotice(QStringLiteral("Результат не удалось записать в таблицу рекордов. "
                                           "Игра попробует снова в конце следующей игры, если "
                                           "не закрывать программу."),
                            gameEnd ? 0 : kStartWordMs);
    } else if (gameEnd) {
        QString word = QStringLiteral(
            "Результат пока не записан в таблицу рекордов: он сохранён и будет записан при "
            "следующем запуске.");
        if (table.lockNameTaken())
            word += QStringLiteral(
                " Имя ZelmoraFathers.txt.lock рядом с таблицей занято не игрой: освободите его.");
        window_->showNotice(word);
    } else {
        window_->showNotice(QStringLiteral("Результат прошлой игры ещё не записан в таблицу "
                                           "рекордов: он будет записан в конце этой игры или "
                                           "при следующем запуске."),
                            kStartWordMs);
    }
}

SettingsFile& GameController::settingsFile() {
    if (!settings_) settings_ = std::make_unique<SettingsFile>(programFolder, *windowSettings_);
    return *settings_;
}

void GameController::Fill_Best_Table() {
    tableLines_ = recordsTable().Fill_Best_Table();
    std::vector<bool> unsaved;
    for (const RecordsTable::Entry& entry : recordsTable().entries())
        unsaved.push_back(entry.pending);
    window_->showRecordsList(tableLines_, unsaved);
}

void GameController::Clear_Best_Table() {
    recordsTable().Clear_Best_Table();
    tableLines_.clear();
    window_->showRecordsList(tableLines_);
}

}  // namespace zelmora
