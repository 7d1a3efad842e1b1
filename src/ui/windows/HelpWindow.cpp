#include "ui/windows/HelpWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

#include "ui/desktop/MapPlacement.h"
#include "ui/desktop/ToolWindowFrame.h"
#include "ui/widgets/ControlLook.h"
#include "ui/widgets/GameTimer.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

constexpr Color kGrey = 0x00808080;
constexpr Color kWhite = 0x00FFFFFF;
constexpr double kStep = 100;        // twips added by every tick of tmrResize
constexpr double kFullWidth = 3570;  // the widening stops once the window is wider than this
constexpr double kGap = 20;          // between the main window's right edge and the page

QPushButton* button(QWidget* in, const QString& caption, QRect place) {
    auto* b = new QPushButton(caption, in);
    setPlace(b, place);
    b->setFont(designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    setBackColor(b, kGrey);
    return b;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(mainWindow) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Справка"));
    frameAsToolWindow(this);
    placeAtMaps(this);
    setAutoFillBackground(true);
    setBackColor(this, kBlue);
    // Only the page opening and the widening change the size; the player cannot.
    setFixedSize(twipsToPixels(3480), twipsToPixels(2700));

    txtText_ = new QTextEdit(this);
    txtText_->setObjectName(QStringLiteral("txtText"));
    setPlace(txtText_, QRect(0, 0, 3372, 2292));
    txtText_->setReadOnly(true);
    txtText_->setFont(designFont(FontFace::Tahoma, 9, {.bold = true}));
    txtText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption centred = txtText_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    txtText_->document()->setDefaultTextOption(centred);
    QPalette text = txtText_->palette();
    text.setColor(QPalette::Base, toQColor(kBlack));
    text.setColor(QPalette::Text, toQColor(kWhite));
    txtText_->setPalette(text);

    cmdNext_ = button(this, QStringLiteral("Далее"), QRect(2040, 2400, 1332, 252));
    cmdNext_->setObjectName(QStringLiteral("cmdNext"));
    cmdClose_ = button(this, QStringLiteral("Закрыть"), QRect(120, 2400, 1332, 252));
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdNext_, &QPushButton::clicked, this, &HelpWindow::cmdNext_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &HelpWindow::cmdClose_Click);

    tmrResize_ = new GameTimer(15, this);
    tmrResize_->setObjectName(QStringLiteral("tmrResize"));
    connect(tmrResize_, &GameTimer::tick, this, &HelpWindow::tmrResize_Timer);
}

// Every page ends with a close, which lets go of the window: each page is a window of its own.
// Where the window manager takes a place only at a map, each page also maps a native window of
// its own.
void HelpWindow::showPage() {
    if (!windowManagerMovesWindows()) mapAnewAtNextShow(this);
    Form_Load();
    emit pageLoaded();
    exec();
}

void HelpWindow::Form_Load() {
    fitText();
    txtText_->setPlainText(strText);
    // The page takes the focus while it is still a strip a word wide, where a screen reader reading
    // the text's first line would say only its first word: the name carries the whole text.
    txtText_->setAccessibleName(strText);
    // Outer edges: the left 20 twips right of the main window, the bottoms level.
    if (main_) {
        const QRect main = outerFrame(main_);
        bottomLeft_ =
            QPoint(main.left() + main.width() + twipsToPixels(kGap), main.top() + main.height());
        placeFrame();
    }
    setOuterWidth(0);
    tmrResize_->setEnabled(true);
}

void HelpWindow::tmrResize_Timer() {
    rememberFrame();
    // The first page was placed with the main window's frame; its own may differ. And a window
    // manager that frames the page only after it was put leaves the client area where it stood,
    // the frame then out of place by its own width.
    if (frameExtent() != framePlaced_ || frameOutOfPlace()) placeFrame();
    setOuterWidth(outerWidth_ + kStep);
    if (outerWidth_ > kFullWidth) {
        fitText();
        tmrResize_->setEnabled(false);
    }
}

void HelpWindow::cmdNext_Click() {
    close();
}

void HelpWindow::cmdClose_Click() {
    blnClose = true;
    close();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    // The close box or the window manager; the program's own closes are not spontaneous.
    if (event->spontaneous()) blnClose = true;
    QDialog::closeEvent(event);
}

void HelpWindow::hideEvent(QHideEvent* event) {
    tmrResize_->setEnabled(false);
    QDialog::hideEvent(event);
}

// Esc is the game's pause key, not an answer here.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The outer width in twips; the client area takes what the frame leaves, at least a pixel.
void HelpWindow::setOuterWidth(double twips) {
    outerWidth_ = twips;
    setFixedWidth(std::max(1, twipsToPixels(twips) - frameExtent().width()));
    fitText();
}

void HelpWindow::fitText() {
    txtText_->resize(width(), txtText_->height());
}

// Before the first page has been seen framed, the main window's frame stands in for its own.
QSize HelpWindow::frameExtent() const {
    if (frameKnown_) return frame_;
    if (main_) return outerFrame(main_).size() - main_->size();
    return {};
}

// The frame's top left corner, from the bottom left one and the outer height.
void HelpWindow::placeFrame() {
    framePlaced_ = frameExtent();
    moveFrameTo(this, framePlace());
}

QPoint HelpWindow::framePlace() const {
    return {bottomLeft_.x(), bottomLeft_.y() - height() - framePlaced_.height()};
}

// Where the page's frame is known and the window manager carries out moves, whether the frame
// stands elsewhere than where the page was put.
bool HelpWindow::frameOutOfPlace() const {
    if (!frameKnown_ || !isVisible() || !windowManagerMovesWindows()) return false;
    return frameGeometry().topLeft() != framePlace();
}

// Where the window manager does not carry out moves, Qt hears of a page's frame only when the
// page widens, and then of the window manager's whole frame window: the pages keep the main
// window's frame.
void HelpWindow::rememberFrame() {
    if (!isVisible() || !windowManagerMovesWindows()) return;
    const QSize frame = frameGeometry().size() - size();
    // A window manager reports the frame a moment after the window appears.
    if (frame.isNull() && !frameExtent().isNull()) return;
    frame_ = frame;
    frameKnown_ = true;
}

}  // namespace zelmora
