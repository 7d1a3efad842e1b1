/*
 * Builds three tool windows together on the first request for one of them, two holding a list and
 * one bare. Each accessor runs create() first, so callers may ask in any order and need no setup
 * call. Closing is the exception: it works only on windows that already exist.
 */
#include "ui/SideWindows.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace zelmora {

namespace {

// Plain tool windows holding a list; they stand in until the side windows' own classes are built.
QWidget* listWindow(QWidget* owner, const QString& name, const QString& caption,
                    QPointer<QListWidget>& list) {
    auto* w = new QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w->setObjectName(name);
    w->setWindowTitle(caption);
    // Writes the caller's own pointer through the reference, so one call yields both the window
    // and its list.
    list = new QListWidget(w);
    auto* layout = new QVBoxLayout(w);
    // Without margins the list reaches the window's edges, and the layout keeps it there on a
    // resize.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    w->resize(198, 357);
    return w;
}

}  // namespace

void SideWindows::create() {
    // A second pass would build another set under the same owner and leave the first without a
    // pointer to it.
    if (created()) return;
    records_ = listWindow(main_, QStringLiteral("frmZelmoraFathers"),
                          QStringLiteral("The Best Of The Zelmora"), lstTable_);
    statistic_ = listWindow(main_, QStringLiteral("frmStatistic"), QStringLiteral("Statistic"),
                            lstStatistic_);
    future_ = new QWidget(main_, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    future_->setObjectName(QStringLiteral("frmFuture"));
    future_->setWindowTitle(QStringLiteral("Future"));
    future_->resize(101, 248);
}

QWidget* SideWindows::records() {
    create();
    return records_;
}
QWidget* SideWindows::statistic() {
    create();
    return statistic_;
}
QWidget* SideWindows::future() {
    create();
    return future_;
}
QListWidget* SideWindows::lstTable() {
    create();
    return lstTable_;
}
QListWidget* SideWindows::lstStatistic() {
    create();
    return lstStatistic_;
}

void SideWindows::drawFuture(const std::array<FigureSlot, 6>&) {
    create();
}

void SideWindows::unloadByProgram() {
    // Reads the pointers directly, since the accessors would create windows merely to close them;
    // those not yet built are null and skipped.
    for (QWidget* w : {records_.data(), statistic_.data(), future_.data()})
        if (w != nullptr) w->close();
}

}  // namespace zelmora
