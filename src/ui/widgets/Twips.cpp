#include "ui/widgets/Twips.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

namespace zelmora {

namespace {

QString familyOf(FontFace face) {
    switch (face) {
        case FontFace::Tahoma:
            return QStringLiteral("Tahoma");
        case FontFace::TimesNewRoman:
            return QStringLiteral("Liberation Serif");
        case FontFace::MsSansSerif:
            return QStringLiteral("MS Sans Serif");
        case FontFace::CourierNew:
            return QStringLiteral("Liberation Mono");
    }
    return {};
}

// Whether the family draws these many device pixels from outlines or from a bitmap strike of
// exactly that size. Qt draws any other size from the nearest strike, its glyphs as small as
// they are and spread over the wider advances: unreadable on a dense screen.
bool drawsCrisply(const QString& family, const FontStyle& style, double devicePixels) {
    // The database answers for outline faces: a font loaded only to ask about it moves later
    // captions in its family by a fraction of a pixel (bold Tahoma did).
    const QStringList styles = QFontDatabase::styles(family);  // none: not installed
    if (std::all_of(styles.cbegin(), styles.cend(), [&family](const QString& s) {
            return QFontDatabase::isSmoothlyScalable(family, s);
        }))
        return true;
    QFont probe(family);
    probe.setPixelSize(qMax(1, qRound(devicePixels)));
    probe.setBold(style.bold);
    probe.setItalic(style.italic);
    const QFontInfo drawn(probe);
    return QFontDatabase::isSmoothlyScalable(family, drawn.styleName()) ||
           drawn.pixelSize() == devicePixels;
}

}  // namespace

void loadDesignFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Tahoma")) &&
        families.contains(QStringLiteral("MS Sans Serif")))
        return;
    // Wine's tahomabd.ttf is drawn hardly heavier than the regular face; without it Qt emboldens
    // the regular outlines, which reads as bold at the game's sizes.
    for (const char* file : {"tahoma.ttf", "ms_sans_serif.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QString::fromLatin1(file));
}

QFont designFont(FontFace face, double points, FontStyle style) {
    // Wine's MS Sans Serif is bitmaps only, in one weight, and Qt emboldens no bitmap: its bold
    // captions take Liberation Sans Bold, whose letters are as wide as the bitmaps drawn bold.
    const QString family = face == FontFace::MsSansSerif && style.bold
                               ? QStringLiteral("Liberation Sans")
                               : familyOf(face);
    const int pixels = qRound(points * 96.0 / 72.0);
    // Twin families take over where a design face is missing, and where it is bitmaps only with
    // no strike for the size on the screen: at 1.5 or 2 device pixels to the pixel the regular
    // MS Sans Serif caption is drawn in Liberation Sans, as tall as the 13 px strike and a fifth
    // wider, still on one line in its label. The densest screen decides, so a window moved to
    // it stays crisp.
    QStringList families{family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const double density = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    while (families.size() > 1 && !drawsCrisply(families.front(), style, pixels * density))
        families.removeFirst();
    QFont font(families.front());
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace zelmora
