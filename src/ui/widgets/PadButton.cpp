#include "ui/widgets/PadButton.h"

#include <utility>

#include "ui/widgets/ControlLook.h"
#include "ui/widgets/DirectRepaint.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

// Faces kept per button: its colours (the pad's own, pressed, dropping) in its few states, with
// room to spare; beyond that the oldest goes.
constexpr qsizetype kMaxFaces = 8;

}  // namespace

PadButton::PadButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), faces_(kMaxFaces) {}

bool PadButton::Face::operator==(const Face& o) const {
    return state == o.state && direction == o.direction && features == o.features &&
           size == o.size && group == o.group && dpr == o.dpr && dpiX == o.dpiX && dpiY == o.dpiY &&
           style == o.style && text == o.text && palette == o.palette && font == o.font;
}

// What QPushButton's paint event paints from: its style option, and the font, resolution and
// style of the painter it opens on the button.
PadButton::Face PadButton::lookNow() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    Face look;
    look.state = option.state;
    look.direction = option.direction;
    look.features = option.features;
    look.size = size();
    look.palette = option.palette;
    look.group = option.palette.currentColorGroup();
    look.text = option.text;
    look.font = font();
    look.dpr = devicePixelRatioF();
    look.dpiX = logicalDpiX();
    look.dpiY = logicalDpiY();
    look.style = style();
    return look;
}

// The button painted over a colour: a face that covers its whole place paints the same picture
// over black and over white, and only such a face can stand for a repaint.
QImage PadButton::painted(const Face& look, const QColor& beneath) {
    QImage image((QSizeF(look.size) * look.dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(look.dpr);
    image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
    image.fill(beneath);
    render(&image, QPoint(), QRegion(), RenderFlags());
    return image;
}

const QImage& PadButton::faceOf(const Face& look) {
    if (const QImage* kept = faces_.find(look)) return *kept;
    const QImage onBlack = painted(look, Qt::black);
    // A copy without the paint engine that an image keeps once painted on.
    return faces_.keep(look, onBlack == painted(look, Qt::white) ? onBlack.copy() : QImage());
}

// setPalette asks for a repaint of the button; where the new face can be shown straight away
// the button's updates are held off around it, as CaptionLabel does for a new text.
void PadButton::setFaceColor(Color color) {
    if (palette().color(backgroundRole()) == toQColor(color)) return;
    if (!DirectRepaint::enabled() || !isVisible() || testAttribute(Qt::WA_UpdatesDisabled)) {
        setBackColor(this, color);
        return;
    }
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setBackColor(this, color);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const QImage& face = faceOf(lookNow());
    if (face.isNull() || !DirectRepaint::copy(*this, rect(), face,
                                              QRectF(QPointF(0, 0), face.deviceIndependentSize())))
        update();
}

}  // namespace zelmora
