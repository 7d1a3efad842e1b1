#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/Colors.h"

namespace zelmora {

// What a control is, whatever class draws it: a check box of the push-button look is a CheckBox.
enum class ControlKind { Label, Frame, CheckBox, CommandButton, PictureBox, Shape, Timer };

// The kind's name as the design writes it: "CommandButton".
QString controlKindName(ControlKind kind);

// The controls of a window in creation order, each with its name, array index, kind, Tag text and
// back colour, so that code can walk them without knowing what each one is. Arrays share one name
// and differ by index (-1 for a control that is not an array element).
class ControlTable {
  public:
    struct Entry {
        QString name;
        int index = -1;
        ControlKind kind{};
        QString tag;
        QPointer<QObject> object;
    };

    // Registers a control; a widget also gets its name, index and Tag as object name, property
    // "index" and accessible description, and every control its kind's name as property "kind".
    void add(QObject* object, const QString& name, int index, ControlKind kind, const QString& tag);

    const QList<Entry>& entries() const { return entries_; }
    QObject* find(const QString& name, int index = -1) const;
    const Entry* entry(const QString& name, int index = -1) const;

    static Color backColor(const Entry& entry);
    static void setBackColor(const Entry& entry, Color color);

  private:
    QList<Entry> entries_;
};

}  // namespace zelmora
