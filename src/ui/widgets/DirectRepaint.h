#pragma once

#include <QList>
#include <QRect>
#include <functional>
#include <optional>

class QImage;
class QPainter;
class QWidget;

namespace zelmora {

// The game's captions and its well change at every tick, a few pixels each time. Going through
// Qt's repaint manager costs each of them a posted event, a walk over the window's widgets, a
// painter set up for the widget and a paint event. A widget that covers a rectangle of its own
// with opaque pixels can instead draw it straight into its window's backing store, which then
// holds what a repaint would have put there (so exposes and screenshots stay the same), and
// the rectangles so drawn in one turn of the event loop reach the screen in one flush.
//
// Every such shortcut goes through here, and so can be switched off: with ZELMORA_QT_REPAINT=1
// in the environment (read once, at the first paint) the widgets ask Qt for repaints as usual.
class DirectRepaint {
  public:
    // Whether widgets draw straight into the backing store at all (see setEnabled).
    static bool enabled();
    // Switches the shortcuts on or off from now on, overriding ZELMORA_QT_REPAINT; off, paint
    // and copy draw nothing and return false. This turn's direct repaints are flushed first.
    static void setEnabled(bool on);

    using PainterDraw = std::function<void(QPainter&)>;

    // Draws the rectangle (in the widget's coordinates, clipped to it) with draw, a painter in
    // the widget's coordinates, and flushes it with this turn's other direct repaints. Returns
    // false, drawing nothing, where that can't be done (or the shortcuts are off): a window not
    // on the screen, a widget hidden or under another that lets it show through, a native window
    // between it and its top-level window, or a platform whose backing store paints in step with
    // the compositor (Wayland). The caller then asks for a repaint as usual. Where draw also
    // paints, as their own paint events would, widgets that lie over the rectangle and let it show
    // through (children or later siblings of the widget or of its parents), drawnOver names them:
    // the walk over the widgets takes them as drawn.
    static bool paint(QWidget& widget, const QRect& rect, const PainterDraw& draw,
                      const QList<const QWidget*>& drawnOver = {});
    // The same for a widget whose rectangle shows an opaque picture drawn at `at` (the widget's
    // coordinates), as QPainter::drawImage(at, picture) draws it.
    static bool copy(QWidget& widget, const QRect& rect, const QImage& picture, const QRectF& at);

    // Puts this turn's direct repaints on the screen now (the turn's end does it too).
    static void flush();

  private:
    struct Target;
    static std::optional<Target> targetOf(QWidget& widget, const QRect& rect,
                                          const QList<const QWidget*>& drawnOver = {});
    static void drawInto(const Target& target, QWidget& widget,
                         const std::function<void(QPoint origin)>& draw);
};

}  // namespace zelmora
