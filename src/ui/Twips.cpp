#include "ui/Twips.h"

#include <QFontDatabase>
#include <QStringList>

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
    QFont font(family);
    // Twin families take over where a design face is missing.
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace zelmora
