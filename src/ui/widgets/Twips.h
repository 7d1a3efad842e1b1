#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "engine/Colors.h"

namespace zelmora {

// Places and sizes are designed in twips; fifteen make one logical pixel, so the design is
// exact at 96 dpi and scales with the screen.
inline constexpr double kTwipsPerPixel = 15.0;

inline int twipsToPixels(double twips) {
    return qRound(twips / kTwipsPerPixel);
}
inline double pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// 0x00BBGGRR to a Qt colour and back.
inline QColor toQColor(Color c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
inline Color fromQColor(const QColor& c) {
    return static_cast<Color>(c.red()) | (static_cast<Color>(c.green()) << 8) |
           (static_cast<Color>(c.blue()) << 16);
}

// The design's fonts with Cyrillic glyphs: Tahoma and MS Sans Serif from the wine fonts (loaded
// into the application once), Liberation for Times New Roman and Courier New. Sizes are the
// design's points at 96 dpi, set in pixels so the layout does not follow the screen's dpi. A
// bitmap-only face gives way to a scalable one where it has no strike for the screen's density.
enum class FontFace { Tahoma, TimesNewRoman, MsSansSerif, CourierNew };
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
QFont designFont(FontFace face, double points, FontStyle style = {});
void loadDesignFonts();

}  // namespace zelmora
