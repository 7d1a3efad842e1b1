/*
 * Finds a control by its name and index, and reads or changes its background colour through the
 * widget's palette. add() stores the same data twice, as Qt properties on the object and as an
 * entry in the table, while find() and the colour functions work from the entries. Lookups scan
 * the entries in the order they were added.
 */
#include "ui/ControlTable.h"

#include <QPushButton>
#include <QWidget>

#include "ui/Twips.h"

namespace zelmora {

namespace {

// Buttons show their colour through the button role; every other control through its window role.
QPalette::ColorRole backRole(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) != nullptr ? QPalette::Button
                                                               : QPalette::Window;
}

}  // namespace

void ControlTable::add(QObject* object, const QString& name, int index, const QString& kind,
                       const QString& tag) {
    object->setObjectName(name);
    object->setProperty("index", index);
    object->setProperty("kind", kind);
    object->setProperty("tag", tag);
    if (auto* widget = qobject_cast<QWidget*>(object)) widget->setAccessibleDescription(tag);
    entries_.append(Entry{name, index, kind, tag, object});
}

QObject* ControlTable::find(const QString& name, int index) const {
    const Entry* e = entry(name, index);
    return e != nullptr ? e->object.data() : nullptr;
}

const ControlTable::Entry* ControlTable::entry(const QString& name, int index) const {
    // The first match wins, so a second entry with the same name and index cannot be reached here.
    for (const Entry& e : entries_)
        if (e.name == name && e.index == index) return &e;
    return nullptr;
}

Color ControlTable::backColor(const Entry& entry) {
    auto* widget = qobject_cast<QWidget*>(entry.object.data());
    // An object that is no widget, such as a timer, reads as black, and setBackColor() skips it.
    if (widget == nullptr) return kBlack;
    return fromQColor(widget->palette().color(backRole(widget)));
}

void ControlTable::setBackColor(const Entry& entry, Color color) {
    auto* widget = qobject_cast<QWidget*>(entry.object.data());
    if (widget == nullptr) return;
    QPalette palette = widget->palette();
    palette.setColor(backRole(widget), toQColor(color));
    widget->setPalette(palette);
    widget->update();
}

}  // namespace zelmora
