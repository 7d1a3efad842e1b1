#include "ui/windows/MainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <array>

#include "platform/Numeric.h"
#include "ui/desktop/KeyPreview.h"
#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/WindowPlaces.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/ControlLook.h"
#include "ui/widgets/DirectRepaint.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/WellPainter.h"

namespace zelmora {

namespace {

// At 15 twips to the pixel, 6030 / 15 = 402 and 7995 / 15 = 533.
constexpr QSize kClientSize(402, 533);  // 6030 x 7995 twips
constexpr Color kLightGrey = 0x00C0C0C0;

// A box on the window's own surface, corners in twips, both included.
QRect surfaceBox(double x1, double y1, double x2, double y2) {
    // A QRect made from two corners counts both, so corners at 0 and 150 twips, pixels 0 and 10,
    // give a box 11 pixels wide.
    return QRect(QPoint(twipsToPixels(x1), twipsToPixels(y1)),
                 QPoint(twipsToPixels(x2), twipsToPixels(y2)));
}

}  // namespace

// The window keeps a reference to the game and reads it at each drawing, so the game has to
// outlive the window.
MainWindow::MainWindow(const Game& game)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      game_(game),
      side_(this) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zelmora XII VELK"));
    setWindowIcon(appIcon());
    setFont(designFont(FontFace::Tahoma, 8.25));
    setAutoFillBackground(true);
    zelmora::setBackColor(this, kLightGrey);
    // The size never changes in the normal state, so it is fixed for the window manager too:
    // one that would let the player resize the window would also let it be maximised.
    setFixedSize(kClientSize);

    // The controls have to exist before wireControls() connects them and before the bonus label is
    // given its captions.
    ui_.setup(this, table_);
    wireControls();
    // Every figure's time bonus counts down through the same captions, a new one each tick.
    if (auto* bonus = qobject_cast<CaptionLabel*>(ui_.lblTimeBonus)) {
        QStringList countdown;
        // Zero is included, so the list holds kTimeBonusTicks + 1 captions; a start of 3 would
        // give 3, 2, 1, 0.
        for (int value = Game::kTimeBonusTicks; value >= 0; --value)
            countdown.append(QString::fromStdString(numberText(value)));
        bonus->setComingCaptions(std::move(countdown));
    }
}

MainWindow::~MainWindow() = default;

// The window's own switches: the side windows, their docking and the end of the program. The
// keys, the game's switches, the pad and the timers are reported to the flow.
void MainWindow::wireControls() {
    MainWindowControls& u = ui_;
    new KeyPreview(
        this, [this](int vk) { emit keyPressed(vk); }, [this](int vk) { emit keyReleased(vk); });
    // toggled also fires when the program changes the state, so togglePause() and the pause set on
    // minimising reach the flow just as a click does.
    connect(u.chkPause, &QPushButton::toggled, this, &MainWindow::pauseToggled);
    connect(u.chkDemo, &QPushButton::toggled, this, &MainWindow::demoToggled);
    connect(u.chkHelp, &QPushButton::toggled, this, &MainWindow::helpToggled);
    for (const Button button : {Button::Rotate, Button::Left, Button::Right, Button::Down}) {
        QPushButton* b = buttonOf(button);
        connect(b, &QPushButton::pressed, this, [this, button] { emit padPressed(button); });
        connect(b, &QPushButton::released, this, [this, button] { emit padReleased(button); });
    }
    // Connected apart from the others because gameTimerOf() has no GameTimer to return for it.
    connect(u.tmrDown, &GravityTimer::tick, this, [this] { emit timerTicked(Timer::Down); });
    for (const Timer timer :
         {Timer::Level, Timer::MigCountLines, Timer::MigMenuControls, Timer::Demo})
        connect(gameTimerOf(timer), &GameTimer::tick, this,
                [this, timer] { emit timerTicked(timer); });

    connect(u.chkExit, &QPushButton::toggled, this, [this] { close(); });
    connect(u.chkRec, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.records(), on); });
    connect(u.chkStat, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.statistic(), on); });
    connect(u.chkFuture, &QCheckBox::toggled, this,
            [this](bool on) { SideWindows::setShown(side_.future(), on); });
    connect(u.chkAuto, &QCheckBox::toggled, this, [this] { chkAuto_Click(); });
    // These boxes hand the focus back to the well once released, so that it does not stay on a box
    // after a click.
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(u.chkMusic), static_cast<QAbstractButton*>(u.chkFuture),
          static_cast<QAbstractButton*>(u.chkAuto), static_cast<QAbstractButton*>(u.chkStat),
          static_cast<QAbstractButton*>(u.chkRec)})
        connect(box, &QAbstractButton::released, this, [this] { focusWell(); });
    for (QPushButton* b : {u.cmdRotate0, u.cmdLeftRight0, u.cmdLeftRight2, u.cmdDown})
        b->installEventFilter(this);
}

// Any mouse button works the control pad; a button reports only the left one itself, so the
// others are passed on as its press and release.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* button = qobject_cast<QPushButton*>(watched);
    // A left press is left to the button, which reports it itself; emitting here as well would
    // report it twice. A disabled button gets its events unchanged and reports nothing.
    if (button == nullptr || static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ||
        !button->isEnabled())
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress)
        emit button->pressed();
    else
        emit button->released();
    // The event ends here and does not reach the button's own handling.
    return true;
}

void MainWindow::placeAtScreenCentre() {
    // Qt sets WA_Moved once a window has been given a place by move(), so a place set earlier is
    // kept and a second call does nothing.
    if (testAttribute(Qt::WA_Moved)) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // With the area's centre at (960, 540), the window goes to (960 - 201, 540 - 266) = (759,
        // 274).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void MainWindow::minimize() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::showNormalAndActivate() {
    // Only these two flags are cleared, and before show(), so the window comes up in its normal
    // state rather than minimised again.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    activateWindow();
}

void MainWindow::focusWell() {
    ui_.picZelmora->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::paused() const {
    return ui_.chkPause->isChecked();
}
void MainWindow::togglePause() {
    ui_.chkPause->toggle();
}
bool MainWindow::demoTicked() const {
    return ui_.chkDemo->isChecked();
}
void MainWindow::untickDemo() {
    ui_.chkDemo->setChecked(false);
}
bool MainWindow::helpTicked() const {
    return ui_.chkHelp->isChecked();
}
void MainWindow::untickHelp() {
    ui_.chkHelp->setChecked(false);
}
bool MainWindow::musicOn() const {
    return ui_.chkMusic->checkState() != Qt::Unchecked;
}
Qt::CheckState MainWindow::musicBox() const {
    return ui_.chkMusic->checkState();
}
void MainWindow::setMusicBox(Qt::CheckState state) {
    ui_.chkMusic->setCheckState(state);
}
Color MainWindow::menuColor() const {
    // chkPause has to be in table_ under exactly this name, as the entry is dereferenced directly.
    return ControlTable::backColor(*table_.entry(QStringLiteral("chkPause")));
}

// --- Labels, buttons, timers ------------------------------------------------------------------

// The controls by the engine's names for them, in the order of the enumerations.
QLabel* MainWindow::labelOf(Label label) const {
    // A new Label value needs its control at the same position here. at() throws for a value
    // beyond the array instead of reading past its end.
    const std::array<QLabel*, 13> labels = {
        ui_.lblScore,        ui_.lblTimeBonus,     ui_.lblTotalScore,    ui_.lblRemain,
        ui_.lblLevel,        ui_.lblSumBonus,      ui_.lblFirma,         ui_.lblPosition,
        ui_.lblNextPlace,    ui_.lblCountLines[1], ui_.lblCountLines[2], ui_.lblCountLines[3],
        ui_.lblCountLines[4]};
    return labels.at(static_cast<size_t>(label));
}

PadButton* MainWindow::buttonOf(Button button) const {
    const std::array<PadButton*, 4> buttons = {ui_.cmdRotate0, ui_.cmdLeftRight0, ui_.cmdLeftRight2,
                                               ui_.cmdDown};
    return buttons.at(static_cast<size_t>(button));
}

void MainWindow::setCaption(Label label, std::string_view text) {
    // The view need not end in a zero byte, so its length is passed along.
    const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QLabel* shown = labelOf(label);
    if (auto* ours = qobject_cast<CaptionLabel*>(shown))
        ours->setCaption(caption);
    else
        shown->setText(caption);
}
void MainWindow::setForeColor(Label label, Color color) {
    // Qualified because the member of the same name would otherwise hide the free function.
    zelmora::setForeColor(labelOf(label), color);
}
void MainWindow::setLabelVisible(Label label, bool visible) {
    labelOf(label)->setVisible(visible);
}
void MainWindow::setButtonColor(Button button, Color color) {
    buttonOf(button)->setFaceColor(color);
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
    // Rows count from 0, so the newest of three lines is row 2.
    if (select) list->setCurrentRow(list->count() - 1);
}

// The next figure fills its box on the window's own surface, inside the circle around it: drawn
// there straight, with the circle over it, it reaches the screen with the landing's other changes
// in one flush.
void MainWindow::drawNextFigure() {
    const QRect box = nextFigureRect();
    const ShapeCircle* circle = ui_.shpTwo;
    const auto draw = [this, circle](QPainter& painter) {
        Draw_Next_Figure(painter);
        if (!circle->isVisible()) return;
        painter.save();
        painter.translate(circle->mapTo(this, QPoint(0, 0)));
        circle->draw(painter);
        painter.restore();
    };
    if (!DirectRepaint::paint(*this, box, draw, {circle})) update(box);
}

void MainWindow::drawFuture() {
    side_.drawFuture(game_.Queue());
}

// The timers of fixed period; the gravity timer, which keeps its own, is not one of them.
GameTimer* MainWindow::gameTimerOf(Timer timer) const {
    // The empty first place stands for the gravity timer. setTimer() and timerEnabled() take a
    // null result as the sign to use tmrDown, so no other place may be null.
    const std::array<GameTimer*, 5> timers = {nullptr, ui_.tmrLevel, ui_.tmrMigCountLines,
                                              ui_.tmrMigMenuControls, ui_.tmrDemo};
    return timers.at(static_cast<size_t>(timer));
}

void MainWindow::setTimer(Timer timer, bool enabled) {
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
    // For the gravity timer the lookup gives null and the call changes nothing.
    if (GameTimer* t = gameTimerOf(timer)) t->setInterval(ms);
}

// --- The window around the game ---------------------------------------------------------------

void MainWindow::setBackBlack() {
    zelmora::setBackColor(this, kBlack);
    update();
}

void MainWindow::setControlPadVisible(bool visible) {
    ui_.fraControl->setVisible(visible);
}

void MainWindow::placePauseLabel() {
    // Reads the pad's place as it is now, so this belongs after Minimize_Window(), which may move
    // the pad; called earlier, the label would stay at the old corner.
    const QRect frame = placeOf(ui_.fraControl);
    const QRect label = placeOf(ui_.lblPause);
    setPlace(ui_.lblPause, QRect(frame.topLeft(), label.size()));
}

void MainWindow::showRecordsList(const std::vector<QString>& lines,
                                 const std::vector<bool>& unsaved) {
    QListWidget* list = side_.lstTable();
    // Clearing also drops the selection, so a line to be highlighted has to be selected after this
    // call.
    list->clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        list->addItem(lines[i]);
        // unsaved may be shorter than lines, and a line without a mark counts as saved: three
        // lines with {false, true} leave only the second one grey.
        if (i >= unsaved.size() || !unsaved[i]) continue;
        // A result the shared file does not hold yet stands in grey until it does.
        QListWidgetItem* item = list->item(static_cast<int>(i));
        item->setForeground(toQColor(kPalette[8]));
        item->setToolTip(QStringLiteral(
            "Результат ещё не записан в таблицу рекордов: он будет записан, как только файл "
            "ZelmoraFathers.txt станет доступен"));
    }
}

void MainWindow::showNotice(const QString& text, int ms) {
    ++noticeShown_;
    if (text.isEmpty()) {
        if (notice_) notice_->hide();
        return;
    }
    if (!notice_) {
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("lblNotice"));
        notice_->setWordWrap(true);
        notice_->setAlignment(Qt::AlignCenter);
        notice_->setMargin(6);
        notice_->setFont(designFont(FontFace::Tahoma, 8.25, {.bold = true}));
        notice_->setAutoFillBackground(true);
        zelmora::setBackColor(notice_, kPalette[1]);
        QPalette palette = notice_->palette();
        palette.setColor(QPalette::WindowText, toQColor(kPalette[14]));
        notice_->setPalette(palette);
        notice_->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    notice_->setText(text);
    // Across the well's upper part, where it covers no caption.
    const QRect well = ui_.picZelmora->geometry();
    const int width = well.width() - 8;
    notice_->setGeometry(well.x() + 4, well.y() + well.height() / 4, width,
                         notice_->heightForWidth(width));
    notice_->setAccessibleName(text);
    notice_->raise();
    notice_->show();
    if (ms > 0)
        QTimer::singleShot(ms, notice_, [this, shown = noticeShown_] {
            if (shown == noticeShown_) notice_->hide();
        });
}

QString MainWindow::notice() const {
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

QListWidget* MainWindow::recordsList() {
    return side_.lstTable();
}

void MainWindow::tickSideWindowBoxes() {
    ui_.chkRec->setChecked(side_.records()->isVisible());
    ui_.chkStat->setChecked(side_.statistic()->isVisible());
    ui_.chkFuture->setChecked(side_.future()->isVisible());
}

// --- Drawing ----------------------------------------------------------------------------------

void MainWindow::Minimize_Window() {
    // Lays out the window's contents and does not touch its window state: the well gets its scale
    // and top edge, the pad is centred on the well, and the preview square is centred in the
    // circle.
    WellCanvas* pic = ui_.picZelmora;
    pic->setScale(3760, 7760);
    QRect well = placeOf(pic);
    well.moveTop(100);
    setPlace(pic, well);
    QRect pad = placeOf(ui_.fraControl);
    // Centres the pad horizontally on the well. A well at 120 and 3760 wide with a pad 2760 wide
    // gives 500 + 120 = 620.
    pad.moveLeft(static_cast<int>((well.width() - pad.width()) / 2.0 + well.left()));
    setPlace(ui_.fraControl, pad);
    const QRect circle = placeOf(ui_.shpTwo);
    // Centres the square of 1000 twips in the circle: a circle at 4300 and 1400 wide gives 200 +
    // 4300 = 4500. Both values must be set before drawNextFigure() below, whose repaint area is
    // computed from them.
    intNextX = roundToInt16((circle.width() - 1000) / 2.0 + circle.left());
    intNextY = roundToInt16((circle.height() - 1000) / 2.0 + circle.top());
    Draw_Figure();
    drawNextFigure();
}

void MainWindow::Draw_Array_C() {
    WellPainter::drawFixedCells(*ui_.picZelmora, game_);
}

void MainWindow::Draw_Grid() {
    WellPainter::drawGrid(*ui_.picZelmora, game_);
}

void MainWindow::Draw_Figure() {
    wellPainter_.drawFigure(*ui_.picZelmora, game_);
}

QRect MainWindow::nextFigureRect() const {
    return surfaceBox(intNextX, intNextY, intNextX + 1000, intNextY + 1000);
}

void MainWindow::Draw_Next_Figure(QPainter& painter) {
    painter.fillRect(nextFigureRect(), toQColor(kBlack));
    const QColor colour = toQColor(game_.ColorFigura());
    for (int col = 0; col <= 3; ++col)
        for (int row = 0; row <= 3; ++row)
            if (game_.Array_Next()[col][row]) {
                const double x = intNextX + col * 250.0, y = intNextY + row * 250.0;
                painter.fillRect(surfaceBox(x + 28, y + 28, x + 222, y + 222), colour);
            }
}

// The window's own surface shows the next figure's box on the back colour that Qt fills; a
// repaint beside the box (a caption shown or hidden) opens no painter.
void MainWindow::paintEvent(QPaintEvent* event) {
    if (!event->region().intersects(nextFigureRect())) return;
    QPainter painter(this);
    Draw_Next_Figure(painter);
}

// --- Side windows, docking and the window's size ----------------------------------------------

// A window's outer width; one that has not been shown yet is given the main window's frame.
int MainWindow::outerWidth(const QWidget* window) const {
    // For a window not yet shown the frame is borrowed: 200 of its own plus 410 - 402 of the main
    // window's frame gives 208.
    if (window->isVisible()) return outerFrame(window).width();
    return window->width() + outerFrame(this).width() - width();
}

void MainWindow::chkAuto_Click() {
    // Only ticking docks the windows; unticking leaves them where they stand.
    if (!ui_.chkAuto->isChecked()) return;
    QWidget* records = side_.records();
    QWidget* statistic = side_.statistic();
    QWidget* future = side_.future();
    // All three places are worked out before any window is shown or moved.
    const DockedPlaces places =
        dockedPlaces(outerFrame(this), outerWidth(records), outerWidth(future));
    // Each window is put in its place before its box is ticked, so the box's handler finds it
    // already showing. A box that was ticked before emits nothing, and showAt() alone then brings
    // the window back beside this one.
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
        const QPoint place = normalPlace_;
        widenedByOthers_.invalidate();
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setGeometry(QRect(place, kClientSize));
        return;
    }
    const bool minimized = isMinimized();
    if (minimized) {
        if (!ui_.chkPause->isChecked()) ui_.chkPause->setChecked(true);
    }
    if (side_.created())
        for (QWidget* w : {side_.records(), side_.statistic(), side_.future()})
            if (w->isVisible())
                w->setWindowState(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
    if (windowState() == Qt::WindowNoState && size() != kClientSize) {
        widenedByOthers_.start();
        resize(kClientSize);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager maximising the window or making it full-screen moves and widens it before
    // it says so; one that widens it first (xfwm4) moves it after its size has been put back.
    // Neither place is the player's.
    const bool maximising = widenedByOthers_.isValid() && widenedByOthers_.elapsed() < 2000;
    if (windowState() == Qt::WindowNoState && size() == kClientSize && !maximising)
        normalPlace_ = geometry().topLeft();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change of state need not bring a resize, so it is handled here as well; coming through
    // both ways does no harm, as the second pass finds the work done.
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

// --- The end of the program ---------------------------------------------------------------------

// The flow writes the settings first; then the side windows go and every timer stops.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Slots connected directly finish before emit returns, so they can still read the side windows
    // that the next line takes away.
    emit closing();
    side_.unloadByProgram();
    // Covers the timers registered in table_. qobject_cast gives null for other controls and for
    // an object already gone, so those are passed over.
    for (const ControlTable::Entry& e : table_.entries()) {
        if (auto* t = qobject_cast<GameTimer*>(e.object.data())) t->setEnabled(false);
        if (auto* t = qobject_cast<GravityTimer*>(e.object.data())) t->setEnabled(false);
    }
    event->accept();
}

// --- The standing ------------------------------------------------------------------------------

void MainWindow::selectTableLine(int index) {
    // The list has to be filled by showRecordsList() beforehand, since refilling it loses the
    // selection made here.
    side_.lstTable()->setCurrentRow(index);
}

void MainWindow::setMenuButtonColor(MenuButton button, Color color) {
    // The order has to match MenuButton. A colour set on chkPause is also the one menuColor()
    // reports for the whole menu.
    const std::array<QPushButton*, 4> menu = {ui_.chkPause, ui_.chkHelp, ui_.chkDemo, ui_.chkExit};
    zelmora::setBackColor(menu.at(static_cast<size_t>(button)), color);
}

}  // namespace zelmora
