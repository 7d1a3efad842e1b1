/*
 * Keeps a window's controls as a flat list in the order they were added, searched linearly by name
 * and index together. Entries hold weak pointers, so one outlives its control and then yields
 * null. The colour calls choose their path by the object's real class, not by its recorded kind.
 */
#include "ui/widgets/ControlTable.h"

#include <QWidget>

#include "ui/widgets/ControlLook.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/WellCanvas.h"

namespace zelmora {

QString controlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return QStringLiteral("Label");
        case ControlKind::Frame:
            return QStringLiteral("Frame");
        case ControlKind::CheckBox:
            return QStringLiteral("CheckBox");
        case ControlKind::CommandButton:
            return QStringLiteral("CommandButton");
        case ControlKind::PictureBox:
            return QStringLiteral("PictureBox");
        case ControlKind::Shape:
            return QStringLiteral("Shape");
        case ControlKind::Timer:
            return QStringLiteral("Timer");
    }
    return {};
}

// The same name and index added twice gives two entries, of which lookups return the first.
void ControlTable::add(QObject* object, const QString& name, int index, ControlKind kind,
                       const QString& tag) {
    object->setObjectName(name);
    object->setProperty("index", index);
    object->setProperty("kind", controlKindName(kind));
    object->setProperty("tag", tag);
    if (auto* widget = qobject_cast<QWidget*>(object)) widget->setAccessibleDescription(tag);
    entries_.append(Entry{name, index, kind, tag, object});
}

// Null means either that no entry matches or that the control has since been destroyed.
QObject* ControlTable::find(const QString& name, int index) const {
    const Entry* e = entry(name, index);
    return e != nullptr ? e->object.data() : nullptr;
}

// The pointer leads into the list's own storage, so a later add can invalidate it.
const ControlTable::Entry* ControlTable::entry(const QString& name, int index) const {
    for (const Entry& e : entries_)
        if (e.name == name && e.index == index) return &e;
    return nullptr;
}

Color ControlTable::backColor(const Entry& entry) {
    auto* widget = qobject_cast<QWidget*>(entry.object.data());
    // An object that is no widget, or is already gone, reads as black.
    if (widget == nullptr) return kBlack;
    if (auto* canvas = qobject_cast<WellCanvas*>(widget)) return canvas->backColor();
    return fromQColor(widget->palette().color(widget->backgroundRole()));
}

void ControlTable::setBackColor(const Entry& entry, Color color) {
    auto* widget = qobject_cast<QWidget*>(entry.object.data());
    if (widget == nullptr) return;
    if (auto* canvas = qobject_cast<WellCanvas*>(widget)) {
        canvas->setBackColor(color);  // wipes the picture; the caller redraws
        return;
    }
    // Unqualified, the name would find this class's own member, which takes an Entry.
    zelmora::setBackColor(widget, color);
    widget->update();
}

}  // namespace zelmora
