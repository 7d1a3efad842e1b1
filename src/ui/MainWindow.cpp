/*
 * Turns keys, clicks, timer ticks and window events into calls to the engine, and carries out what
 * the engine asks of its view: captions, colours, timers, sounds and drawing. The constructor
 * builds the engine and the controls, Form_Load() starts the first game, and finishGame() either
 * starts the next one or ends the process. The well is drawn on its own canvas, while the preview
 * of the next figure is painted in paintEvent() from the engine's state. The button, Esc and
 * minimizing all pause through the checked state of chkPause, whose toggle handler does the work.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/Clock.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "ui/AppIcon.h"
#include "ui/EnterNameDialog.h"
#include "ui/GameOverDialog.h"
#include "ui/HelpTour.h"
#include "ui/KeyPreview.h"
#include "ui/PaintingWait.h"
#include "ui/Twips.h"
#include "ui/WellPainter.h"
#include "ui/WindowPlaces.h"

namespace zelmora {

namespace {

constexpr QSize kClientSize(402, 533);  // 6030 x 7995 twips
constexpr Color kLightGrey = 0x00C0C0C0;

// A box on the window's own surface, corners in twips, both included.
QRect surfaceBox(double x1, double y1, double x2, double y2) {
    // Both corners belong to the QRect, so it is one pixel wider than their distance: at 15 twips
    // to a pixel, x from 0 to 150 gives pixels 0 to 10, a width of 11.
    return QRect(QPoint(twipsToPixels(x1), twipsToPixels(y1)),
                 QPoint(twipsToPixels(x2), twipsToPixels(y2)));
}

}  // namespace

// A source passed in stays the caller's, and the clock must outlive the window, because
// recordsTable() uses it later. For a null source the window creates one and owns it.
MainWindow::MainWindow(RandomSource* random, Clock* clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      side_(this) {
    if (random == nullptr) {
        ownRandom_ = std::make_unique<Random>();
        random = ownRandom_.get();
    }
    if (clock == nullptr) {
        ownClock_ = std::make_unique<SystemClock>();
        clock = ownClock_.get();
    }
    clock_ = clock;
    // The controls do not exist until ui_.setup() runs further down, so the constructors of Game
    // and HelpTour must not call back into functions that touch them.
    game_ = std::make_unique<Game>(*this, *random, *clock);
    tour_ = std::make_unique<HelpTour>(*this, *random);

    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zelmora XII VELK"));
    setWindowIcon(appIcon());
    setFont(designFont(FontFace::Tahoma, 8.25));
    setAutoFillBackground(true);
    zelmora::setBackColor(this, kLightGrey);
    // The size never changes in the normal state, so it is fixed for the window manager too:
    // one that would let the player resize the window would also let it be maximised.
    setFixedSize(kClientSize);
    // Has to be set before recordsTable() and settingsFile() are first called, since they build
    // their objects with this path.
    programFolder = QCoreApplication::applicationDirPath();

    ui_.setup(this, table_);
    musik_.setMusicSwitch([this] { return ui_.chkMusic->checkState() != Qt::Unchecked; });
    // Comes after setup() because it needs the control pointers; signals sent while setup() gives
    // the controls their first state do not reach these handlers.
    wireControls();
    keys_ = new KeyPreview(
        this, [this](int vk) { Form_KeyDown(vk); }, [this](int vk) { Form_KeyUp(vk); });

    // Any way of closing the dialog that leaves bCancelRecord set yields no name. exec() runs its
    // own event loop, so events are still served behind the dialog.
    askPlayerName = [this]() -> std::optional<QString> {
        EnterNameDialog dialog(this);
        dialog.exec();
        if (dialog.bCancelRecord) return std::nullopt;
        return dialog.PlayerName;
    };
    askPlayAgain = [this] {
        GameOverDialog dialog(this);
        dialog.exec();
        return dialog.blnContinue;
    };
    // exit() only tells the event loop to return, and the code after the call still runs. The
    // windows are hidden first so that none stays on the screen meanwhile.
    endProcess = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares HelpTour, RandomSource and Clock.
MainWindow::~MainWindow() = default;

// The checkable controls are wired to toggled rather than clicked, so a setChecked() from code
// runs the same handler as a click. Setting the state a control already has sends no signal and
// runs nothing.
void MainWindow::wireControls() {
    MainWindowControls& u = ui_;
    connect(u.chkPause, &QPushButton::toggled, this, [this] { chkPause_Click(); });
    connect(u.chkDemo, &QPushButton::toggled, this, [this] { chkDemo_Click(); });
    connect(u.chkExit, &QPushButton::toggled, this, [this] { chkExit_Click(); });
    connect(u.chkHelp, &QPushButton::toggled, this, [this] { tour_->chkHelp_Click(); });
    connect(u.chkRec, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.records(), on); });
    connect(u.chkStat, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.statistic(), on); });
    connect(u.chkFuture, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.future(), on); });
    connect(u.chkAuto, &QCheckBox::toggled, this, [this] { chkAuto_Click(); });
    // released comes from the player's use of a box, not from setChecked(), so a box ticked by
    // code does not move the focus.
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(u.chkMusic), static_cast<QAbstractButton*>(u.chkFuture),
          static_cast<QAbstractButton*>(u.chkAuto), static_cast<QAbstractButton*>(u.chkStat),
          static_cast<QAbstractButton*>(u.chkRec)})
        connect(box, &QAbstractButton::released, this, [this] { focusWell(); });

    // The control pad: a press moves, a release resets the colours and hands the focus back.
    connect(u.cmdLeftRight0, &QPushButton::pressed, this, [this] { game_->Press_Left_Right(0); });
    connect(u.cmdLeftRight2, &QPushButton::pressed, this, [this] { game_->Press_Left_Right(2); });
    for (QPushButton* b : {u.cmdLeftRight0, u.cmdLeftRight2})
        connect(b, &QPushButton::released, this, [this] {
            game_->Release_Left_Right();
            focusWell();
        });
    connect(u.cmdRotate0, &QPushButton::pressed, this, [this] { game_->Press_Rotate(); });
    connect(u.cmdRotate0, &QPushButton::released, this, [this] {
        game_->Release_Rotate();
        focusWell();
    });
    connect(u.cmdDown, &QPushButton::pressed, this, [this] {
        game_->Press_Down();
        focusWell();  // the button is disabled now and cannot report its release
    });
    connect(u.cmdDown, &QPushButton::released, this, [this] { focusWell(); });
    for (QPushButton* b : {u.cmdRotate0, u.cmdLeftRight0, u.cmdLeftRight2, u.cmdDown})
        b->installEventFilter(this);

    connect(u.tmrDown, &GravityTimer::tick, this, [this] { game_->tmrDown_Timer(); });
    connect(u.tmrLevel, &GameTimer::tick, this, [this] { game_->tmrLevel_Timer(); });
    connect(u.tmrMigCountLines, &GameTimer::tick, this,
            [this] { game_->tmrMigCountLines_Timer(); });
    connect(u.tmrMigMenuControls, &GameTimer::tick, this,
            [this] { standing_.tmrMigMenuControls_Timer(); });
    connect(u.tmrDemo, &GameTimer::tick, this, [this] { game_->tmrDemo_Timer(); });
}

// Any mouse button works the control pad; a button reports only the left one itself, so the
// others are passed on as its press and release.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* button = qobject_cast<QPushButton*>(watched);
    // The check for a disabled button is needed because emitting the signal by hand goes past the
    // button's own check; without it the other mouse buttons could still drop a figure while
    // cmdDown is off.
    if (button == nullptr || static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ||
        !button->isEnabled())
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress)
        emit button->pressed();
    else
        emit button->released();
    // True keeps the event from the button itself, as its signal has already been sent.
    return true;
}

void MainWindow::Form_Load() {
    // The place the window opens at, before the settings file gives it its saved one: in the
    // middle of the screen, which is also what a fresh settings file records.
    if (!testAttribute(Qt::WA_Moved)) {
        // WA_Moved is set once the window has been given a position, so a caller that placed it
        // beforehand keeps that place.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // For an area of 1920 x 1040 at the origin the centre is (959, 519); less half of 402
            // x 533, in whole numbers (201, 266), the window goes to (758, 253).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    game_->Start_Game();
}

// Gives the keyboard focus back to the well, as a button that kept it would take Space as a click
// on itself.
void MainWindow::focusWell() {
    ui_.picZelmora->setFocus(Qt::OtherFocusReason);
}

// --- Labels, buttons, timers ------------------------------------------------------------------

QLabel* MainWindow::labelOf(Label label) const {
    switch (label) {
        case Label::Score:
            return ui_.lblScore;
        case Label::TimeBonus:
            return ui_.lblTimeBonus;
        case Label::TotalScore:
            return ui_.lblTotalScore;
        case Label::Remain:
            return ui_.lblRemain;
        case Label::Level:
            return ui_.lblLevel;
        case Label::SumBonus:
            return ui_.lblSumBonus;
        case Label::Firma:
            return ui_.lblFirma;
        case Label::Position:
            return ui_.lblPosition;
        case Label::NextPlace:
            return ui_.lblNextPlace;
        case Label::CountLines1:
        case Label::CountLines2:
        case Label::CountLines3:
        case Label::CountLines4:
            // The four enumerators must be consecutive and in this order: CountLines3 lies two
            // after CountLines1, so the index is 2 + 1 = 3. Element 0 is not used here.
            return ui_
                .lblCountLines[static_cast<int>(label) - static_cast<int>(Label::CountLines1) + 1];
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; such a
    // value would end up at the score label.
    return ui_.lblScore;
}

QWidget* MainWindow::buttonOf(Button button) const {
    switch (button) {
        case Button::Rotate:
            return ui_.cmdRotate0;
        case Button::Left:
            return ui_.cmdLeftRight0;
        case Button::Right:
            return ui_.cmdLeftRight2;
        case Button::Down:
            return ui_.cmdDown;
    }
    return ui_.cmdDown;
}

void MainWindow::setCaption(Label label, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed along. The bytes are read
    // as UTF-8.
    labelOf(label)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
void MainWindow::setForeColor(Label label, Color color) {
    // The namespace prefix is needed: without it the name would find this member function, which
    // hides the free one.
    zelmora::setForeColor(labelOf(label), color);
}
Color MainWindow::foreColor(Label label) const {
    return zelmora::foreColor(labelOf(label));
}
void MainWindow::setLabelVisible(Label label, bool visible) {
    labelOf(label)->setVisible(visible);
}
void MainWindow::setButtonColor(Button button, Color color) {
    zelmora::setBackColor(buttonOf(button), color);
}
void MainWindow::setDropEnabled(bool enabled) {
    ui_.cmdDown->setEnabled(enabled);
}
void MainWindow::setCircleColor(Color color) {
    ui_.shpTwo->setBorderColor(color);
}

void MainWindow::clearStatistics() {
    side_.lstStatistic()->clear();
}

void MainWindow::appendStatistic(std::string_view line, bool select) {
    QListWidget* list = side_.lstStatistic();
    list->addItem(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    // Rows count from 0, so after the fifth line is added, row 4 becomes the current one.
    if (select) list->setCurrentRow(list->count() - 1);
}

void MainWindow::playSound(Sound sound) {
    sounds_.play(sound);
}

void MainWindow::loadSounds() {
    sounds_.load(QDir(programFolder).absolutePath().toStdString());
}

void MainWindow::drawNextFigure() {
    // Only asks for a repaint. paintEvent() runs later and shows the engine's state of that
    // moment, and several requests may end in one repaint.
    update(nextFigureRect());
}

void MainWindow::drawFuture() {
    side_.drawFuture(game_->Queue);
}

// The timers of fixed period; the gravity timer, which keeps its own, is not one of them.
GameTimer* MainWindow::gameTimerOf(Timer timer) const {
    switch (timer) {
        case Timer::Down:
            return nullptr;
        case Timer::Level:
            return ui_.tmrLevel;
        case Timer::MigCountLines:
            return ui_.tmrMigCountLines;
        case Timer::MigMenuControls:
            return ui_.tmrMigMenuControls;
        case Timer::Demo:
            return ui_.tmrDemo;
    }
    return nullptr;
}

void MainWindow::setTimer(Timer timer, bool enabled) {
    // A null from gameTimerOf() stands for the gravity timer, here and in timerEnabled().
    if (GameTimer* t = gameTimerOf(timer))
        t->setEnabled(enabled);
    else
        ui_.tmrDown->setEnabled(enabled);
}

bool MainWindow::timerEnabled(Timer timer) const {
    const GameTimer* t = gameTimerOf(timer);
    return t != nullptr ? t->isEnabled() : ui_.tmrDown->isEnabled();
}

void MainWindow::setTimerInterval(Timer timer, int ms) {
    // For Timer::Down there is no GameTimer, so the call changes nothing.
    if (GameTimer* t = gameTimerOf(timer)) t->setInterval(ms);
}

// --- The start steps of the window ------------------------------------------------------------

void MainWindow::enterProgramFolder() {
    QDir::setCurrent(programFolder);
}

void MainWindow::rememberMenuColor() {
    // Reads the colour the button has now, so it must run before setMenuButtonColor() changes it.
    // chkPause has to be in the table, as the entry is used without a null test.
    lngMenuColor = ControlTable::backColor(*table_.entry(QStringLiteral("chkPause")));
    standing_.setMenuColor(lngMenuColor);
}

void MainWindow::stopDemo() {
    // Unticking runs chkDemo_Click(), which stops the timer too. If the box was already clear no
    // signal comes, so the timer is also stopped directly.
    ui_.chkDemo->setChecked(false);
    ui_.tmrDemo->setEnabled(false);
}

void MainWindow::setBackBlack() {
    zelmora::setBackColor(this, kBlack);
    update();
}

bool MainWindow::paused() const {
    return ui_.chkPause->isChecked();
}

void MainWindow::setControlPadVisible(bool visible) {
    ui_.fraControl->setVisible(visible);
}

void MainWindow::placePauseLabel() {
    // The label takes the pad's top left corner and keeps its own size. Minimize_Window() moves
    // the pad, so this has to follow it.
    const QRect frame = placeOf(ui_.fraControl);
    const QRect label = placeOf(ui_.lblPause);
    setPlace(ui_.lblPause, QRect(frame.topLeft(), label.size()));
}

void MainWindow::loadRecords() {
    recordsTable().Load_Best_Table();
    Fill_Best_Table();
    // The list must be filled by now, because its number of lines is handed to the standing.
    standing_.startGame(side_.lstTable()->count());
}

void MainWindow::restoreWindows() {
    // The saved settings are applied once per run; at a restart the side windows stay as the
    // player left them.
    if (!blnSettingsLoaded) {
        settingsFile().Load_Settings();
        windowSettings_.showPending();
        blnSettingsLoaded = true;
    }
    // The boxes are brought in line with the windows, not the other way round: a toggle sent here
    // asks for the state its window already has.
    ui_.chkRec->setChecked(side_.records()->isVisible());
    ui_.chkStat->setChecked(side_.statistic()->isVisible());
    ui_.chkFuture->setChecked(side_.future()->isVisible());
}

// --- Drawing ----------------------------------------------------------------------------------

void MainWindow::Minimize_Window(bool) {
    WellCanvas* pic = ui_.picZelmora;
    pic->setScale(3760, 7760);
    QRect well = placeOf(pic);
    well.moveTop(100);
    setPlace(pic, well);
    QRect pad = placeOf(ui_.fraControl);
    // Centres the pad under the well's width. With a well 3765 wide at 90 and a pad 2000 wide,
    // 882.5 + 90 = 972.5, cut to 972.
    pad.moveLeft(static_cast<int>((well.width() - pad.width()) / 2.0 + well.left()));
    setPlace(ui_.fraControl, pad);
    const QRect circle = placeOf(ui_.shpTwo);
    // The preview is a square of 1000 twips, four cells of 250, centred in the circle's place: a
    // circle 1500 wide at 4200 gives 250 + 4200 = 4450.
    intNextX = roundToInt16((circle.width() - 1000) / 2.0 + circle.left());
    intNextY = roundToInt16((circle.height() - 1000) / 2.0 + circle.top());
    Draw_Figure();
    drawNextFigure();
}

void MainWindow::Draw_Array_C() {
    WellPainter::drawFixedCells(*ui_.picZelmora, *game_);
}

void MainWindow::Draw_Grid() {
    WellPainter::drawGrid(*ui_.picZelmora, *game_);
}

void MainWindow::Draw_Figure() {
    WellPainter::drawFigure(*ui_.picZelmora, *game_);
}

QRect MainWindow::nextFigureRect() const {
    // The repaint request and the black fill share this rectangle, so what is asked for is also
    // what gets cleared.
    return surfaceBox(intNextX, intNextY, intNextX + 1000, intNextY + 1000);
}

void MainWindow::Draw_Next_Figure(QPainter& painter) {
    painter.fillRect(nextFigureRect(), toQColor(kBlack));
    const QColor colour = toQColor(game_->ColorFigura);
    for (int col = 0; col <= 3; ++col)
        for (int row = 0; row <= 3; ++row)
            if (game_->Array_Next[col][row]) {
                // Each cell is inset by 28 twips on every side, which leaves a gap of 56 between
                // neighbours. From a corner at (4500, 600), column 2 and row 1 start at (5000,
                // 850), and the box runs from (5028, 878) to (5222, 1072).
                const double x = intNextX + col * 250.0, y = intNextY + row * 250.0;
                painter.fillRect(surfaceBox(x + 28, y + 28, x + 222, y + 222), colour);
            }
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw_Next_Figure(painter);
}

// --- Input and pause --------------------------------------------------------------------------

void MainWindow::Form_KeyDown(int KeyCode) {
    Game& g = *game_;
    switch (KeyCode) {
        case KeyPreview::kEscape:
            // Set before the toggle, because setChecked() runs chkPause_Click() at once, and that
            // reads the flag and clears it.
            blnEscape = true;
            ui_.chkPause->setChecked(!ui_.chkPause->isChecked());
            break;
        case KeyPreview::kLeft:
            if (g.blnGame) g.Press_Left_Right(0);
            break;
        case KeyPreview::kUp:
            if (g.blnGame) g.Press_Rotate();
            break;
        case KeyPreview::kRight:
            if (g.blnGame) g.Press_Left_Right(2);
            break;
        case KeyPreview::kDown:
            // The key does not pass through cmdDown, so a disabled button would not stop it;
            // blnDownEnabled has to be tested here.
            if (g.blnGame && g.blnDownEnabled) g.Press_Down();
            break;
        default:
            break;
    }
}

// Releases are not tied to blnGame: a key held down while a pause begins must still reset its
// button's colour.
void MainWindow::Form_KeyUp(int KeyCode) {
    switch (KeyCode) {
        case KeyPreview::kLeft:
        case KeyPreview::kRight:
            game_->Release_Left_Right();
            focusWell();
            break;
        case KeyPreview::kUp:
            game_->Release_Rotate();
            focusWell();
            break;
        default:
            break;
    }
}

void MainWindow::chkPause_Click() {
    Game& g = *game_;
    if (ui_.chkPause->isChecked()) {
        ui_.fraControl->hide();
        ui_.tmrDown->setEnabled(false);
        g.blnGame = false;
        // Only a pause by Esc minimizes the window. The state change leads to Form_Resize(), which
        // finds chkPause already checked and does not toggle it again.
        if (blnEscape) setWindowState(windowState() | Qt::WindowMinimized);
    } else {
        ui_.fraControl->show();
        ui_.tmrDown->setEnabled(true);
        g.blnGame = true;
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        show();
        activateWindow();
    }
    // Cleared on both paths, or a later click on the pause button would minimize the window as Esc
    // does.
    blnEscape = false;
    Draw_Figure();
    drawNextFigure();
    focusWell();
}

void MainWindow::chkDemo_Click() {
    ui_.tmrDemo->setEnabled(ui_.chkDemo->isChecked());
    focusWell();
}

void MainWindow::chkExit_Click() {
    // Goes through closeEvent(), where the settings are saved and the timers stopped.
    close();
}

// --- Side windows, docking and the window's size ----------------------------------------------

// A window's outer width; one that has not been shown yet is given the main window's frame.
int MainWindow::outerWidth(const QWidget* window) const {
    if (window->isVisible()) return window->frameGeometry().width();
    // A window not yet shown has no frame to measure. If the main window is 418 wide outside and
    // 402 inside, a client width of 200 gives 200 + 16 = 216.
    return window->width() + frameGeometry().width() - width();
}

void MainWindow::chkAuto_Click() {
    // Unticking the box leaves the side windows where they are.
    if (!ui_.chkAuto->isChecked()) return;
    QWidget* records = side_.records();
    QWidget* statistic = side_.statistic();
    QWidget* future = side_.future();
    const DockedPlaces places =
        dockedPlaces(frameGeometry(), outerWidth(records), outerWidth(future));
    // Each window is shown at its place before its box is ticked; the other way round, the toggle
    // would first show it at its old place. If the box is already ticked no signal comes, and
    // showAt() has done the work.
    SideWindows::showAt(records, places.records);
    ui_.chkRec->setChecked(true);
    SideWindows::showAt(statistic, places.statistic);
    ui_.chkStat->setChecked(true);
    SideWindows::showAt(future, places.future);
    ui_.chkFuture->setChecked(true);
}

void MainWindow::Form_Resize() {
    // The window has no maximised state; a window manager that maximises it anyway is undone.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Copied first, since the state change can bring move events, and moveEvent() may
        // overwrite normalPlace_ before move() uses it.
        const QPoint place = normalPlace_;
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        move(place);
        // The change of state calls this function again with the two flags cleared, and that call
        // does the rest.
        return;
    }
    const bool minimized = isMinimized();
    if (minimized) {
        // Minimizing by any means pauses the game. Nothing here resumes it when the window comes
        // back; that takes unchecking chkPause.
        if (!ui_.chkPause->isChecked()) ui_.chkPause->setChecked(true);
    }
    if (side_.created())
        for (QWidget* w : {side_.records(), side_.statistic(), side_.future()})
            if (w->isVisible())
                w->setWindowState(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
    if (windowState() == Qt::WindowNoState && size() != kClientSize) resize(kClientSize);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager maximising the window moves and widens it before it says so.
    if (windowState() == Qt::WindowNoState && size() == kClientSize)
        normalPlace_ = frameGeometry().topLeft();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimizing need not change the size, so resizeEvent() alone could miss it.
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

// --- End of a game and of the program ---------------------------------------------------------

void MainWindow::finishGame(int32_t points) {
    // Stops the demo and closes the help window before any question is asked. Add_Record() gets
    // the question as a callback, and the list is filled again before askPlayAgain(), so the
    // player sees the updated table. askPlayAgain and endProcess are called without a test and
    // must be set.
    ui_.tmrDemo->setEnabled(false);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmHelp")) w->close();
    // The demo is stopped once more right before the name is asked.
    const auto outcome = recordsTable().Add_Record(points, [this]() -> std::optional<QString> {
        ui_.tmrDemo->setEnabled(false);
        if (!askPlayerName) return std::nullopt;
        return askPlayerName();
    });
    // If the name was not asked for, bCancelRecord keeps its earlier value.
    if (outcome.asked) bCancelRecord = outcome.cancelled;
    Fill_Best_Table();
    const bool again = askPlayAgain();
    if (again) {
        game_->Prepare_Restart();
        Clear_Best_Table();
        // The new game starts inside the engine's call to finishGame(), so engine code that runs
        // after that call already meets the new game's state.
        game_->Start_Game();
    } else {
        tour_->abandon();
        endProcess();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Saved first, while the side windows are still as the player left them; the next step closes
    // them.
    settingsFile().Save_Settings();
    side_.unloadByProgram();
    for (const ControlTable::Entry& e : table_.entries()) {
        // The table holds controls of all kinds, and a cast to the wrong type gives null. Both
        // timer types need their own test, and stopping them keeps ticks from reaching the engine
        // after the close.
        if (auto* t = qobject_cast<GameTimer*>(e.object.data())) t->setEnabled(false);
        if (auto* t = qobject_cast<GravityTimer*>(e.object.data())) t->setEnabled(false);
    }
    event->accept();
}

// --- Records, standing and settings -----------------------------------------------------------

RecordsTable& MainWindow::recordsTable() {
    // Built at first use, so programFolder and clock_ must be set by then. The same object serves
    // all later calls.
    if (!records_) {
        records_ = std::make_unique<RecordsTable>(programFolder, *clock_);
        records_->setLockWait(&PaintingWait::wait);
    }
    return *records_;
}

SettingsFile& MainWindow::settingsFile() {
    if (!settings_) settings_ = std::make_unique<SettingsFile>(programFolder, windowSettings_);
    return *settings_;
}

void MainWindow::Fill_Best_Table() {
    QListWidget* list = side_.lstTable();
    list->clear();
    // The lines are kept beside the list in the same order, so line i of tableLines_ is row i of
    // the list. Clearing the list first keeps a second call from doubling the rows.
    tableLines_ = recordsTable().Fill_Best_Table();
    for (const QString& line : tableLines_) list->addItem(line);
}

// Empties the table, the list and the kept lines together, so that none of them still shows the
// last game's records.
void MainWindow::Clear_Best_Table() {
    recordsTable().Clear_Best_Table();
    side_.lstTable()->clear();
    tableLines_.clear();
}

void MainWindow::updatePlace(int32_t points) {
    // Compares with the lines kept at the last fill, so the records are not loaded again whenever
    // the score changes.
    standing_.Update_Place(points, tableLines_);
}

void MainWindow::selectTableLine(int index) {
    side_.lstTable()->setCurrentRow(index);
}

void MainWindow::setMenuButtonColor(MenuButton button, Color color) {
    QPushButton* box = ui_.chkPause;
    switch (button) {
        case MenuButton::Pause:
            box = ui_.chkPause;
            break;
        case MenuButton::Help:
            box = ui_.chkHelp;
            break;
        case MenuButton::Demo:
            box = ui_.chkDemo;
            break;
        case MenuButton::Exit:
            box = ui_.chkExit;
            break;
    }
    zelmora::setBackColor(box, color);
}

}  // namespace zelmora
