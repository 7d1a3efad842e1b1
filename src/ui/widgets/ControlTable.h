#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/Colors.h"

namespace zelmora {

// The controls of a window in creation order, each with its name, array index, kind name, Tag
// text and back colour, so that code can walk them without knowing what each one is. Arrays share
// one name and differ by index (-1 for a control that is not an array element).
class ControlTable {
  public:
    struct Entry {
        QString name;
        int index = -1;
        QString
            kind;  // "Label", "Frame", "CheckBox", "CommandButton", "PictureBox", "Shape", "Timer"
        QString tag;
        QPointer<QObject> object;
    };

    // Registers a control; a widget also gets its name, index and Tag as object name, property
    // "index" and accessible description.
    void add(QObject* object, const QString& name, int index, const QString& kind,
             const QString& tag);

    const QList<Entry>& entries() const { return entries_; }
    QObject* find(const QString& name, int index = -1) const;
    const Entry* entry(const QString& name, int index = -1) const;

    static Color backColor(const Entry& entry);
    static void setBackColor(const Entry& entry, Color color);

  private:
    QList<Entry> entries_;
};

}  // namespace zelmora
