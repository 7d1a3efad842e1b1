#include "ui/widgets/ControlLook.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

void setPlace(QWidget* widget, const QRect& twips) {
    widget->setProperty("twips", twips);
    const QRect pixels = twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    // A label whose minimum and maximum sizes agree does not ask its window to lay out again
    // whenever its text changes.
    if (qobject_cast<CaptionLabel*>(widget) != nullptr) widget->setFixedSize(pixels.size());
    widget->setGeometry(pixels);
}

QRect placeOf(const QWidget* widget) {
    return widget->property("twips").toRect();
}

void setForeColor(QWidget* widget, Color color) {
    QPalette p = widget->palette();
    const QColor c = toQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

Color foreColor(const QWidget* widget) {
    return fromQColor(widget->palette().color(QPalette::WindowText));
}

void setBackColor(QWidget* widget, Color color) {
    QPalette p = widget->palette();
    p.setColor(widget->backgroundRole(), toQColor(color));
    widget->setPalette(p);
}

}  // namespace zelmora
