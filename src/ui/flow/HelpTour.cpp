#include "ui/flow/HelpTour.h"

#include <QListWidget>
#include <QPalette>

#include "audio/SoundSet.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

namespace {

const char16_t kRecordsText[] =
    u"Лучшие игроки. Чтобы эта таблица стала общей для нескольких компьютеров в сети, создайте "
    u"ярлыки, ссылающиеся на один и тот же Zelmora XII.exe. Чтобы очистить таблицу надо удалить "
    u"файл ZelmoraFathers.txt ( он в папке с Zelmora'ом ).";

// A list's back colour is the colour of the area behind its lines.
void setListBackColor(QListWidget* list, Color color) {
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, toQColor(color));
    list->setPalette(colours);
}

bool skipped(const ControlTable::Entry& entry) {
    return entry.kind == ControlKind::Timer || entry.name == QStringLiteral("lblTotal") ||
           entry.name == QStringLiteral("lblHeightBonus");
}

}  // namespace

HelpTour::HelpTour(MainWindow& window, RandomSource& random, SoundSet& sounds)
    : window_(window), random_(random), sounds_(sounds) {}

void HelpTour::chkHelp_Click() {
    QPointer<MainWindow> alive(&window_);
    // Unticking the box at the end of a tour runs this again, nested; it only hands the focus on.
    if (window_.helpTicked() && !help_) tour();
    if (alive) window_.focusWell();
}

void HelpTour::closePage() {
    if (help_) help_->close();
}

void HelpTour::tour() {
    help_ = new HelpWindow(&window_);
    HelpWindow* page = help_;
    connect(page, &HelpWindow::pageLoaded, this, [this, page] { emit pageOpened(page); });
    abandoned_ = false;
    playRandomSound();

    const QPointer<QListWidget> table = window_.recordsList();
    setListBackColor(table, kRed);
    help_->strText = QString::fromUtf16(kRecordsText);
    if (!showPage()) return;
    if (table) setListBackColor(table, kBlack);

    if (!ending()) {
        // A copy: the walk holds no reference into the table across the pages' event loops.
        const QList<ControlTable::Entry> controls = window_.controls().entries();
        for (const ControlTable::Entry& control : controls) {
            if (skipped(control)) continue;
            const Color back = ControlTable::backColor(control);
            ControlTable::setBackColor(control, kBlue);
            help_->strText = control.tag;
            if (!showPage()) return;
            ControlTable::setBackColor(control, back);
            playRandomSound();
            if (control.name == QStringLiteral("picZelmora")) {
                // Its back colour wiped the well's picture.
                window_.Draw_Array_C();
                window_.Draw_Grid();
                window_.Draw_Figure();
            }
            if (ending()) break;
        }
    }

    delete help_.data();
    window_.untickHelp();
}

bool HelpTour::showPage() {
    QPointer<MainWindow> alive(&window_);
    help_->showPage();
    return !alive.isNull();
}

bool HelpTour::ending() const {
    return help_.isNull() || help_->blnClose || abandoned_;
}

// n from 1 to 7, the ends half as likely as the others.
void HelpTour::playRandomSound() {
    sounds_.Play_Sound_Number(roundToUInt8(6.0 * random_.next() + 1));
}

}  // namespace zelmora
