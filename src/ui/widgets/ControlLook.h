#pragma once

#include <QRect>

#include "engine/Colors.h"

class QWidget;

namespace zelmora {

// A control's place in twips within its container; the widget follows in pixels.
void setPlace(QWidget* widget, const QRect& twips);
QRect placeOf(const QWidget* widget);

// Caption and back colours of a control as the window shows them.
void setForeColor(QWidget* widget, Color color);
Color foreColor(const QWidget* widget);
void setBackColor(QWidget* widget, Color color);

}  // namespace zelmora
