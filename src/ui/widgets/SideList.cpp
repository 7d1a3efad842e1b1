#include "ui/widgets/SideList.h"

namespace zelmora {

SideList::SideList(QWidget* parent) : QListWidget(parent) {}

void SideList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView's own handler sends the accessible focus event and then hands on to the item
    // view's, which scrolls to the line and repaints it.
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
    } else {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's own part is what is left out
        QAbstractItemView::currentChanged(current, previous);
    }
}

}  // namespace zelmora
