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
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QString::fromLatin1(file));
}

QFont designFont(FontFace face, double points, FontStyle style) {
    QFont font(familyOf(face));
    // Twin families take over where a design face is missing.
    font.setFamilies(
        {familyOf(face), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace zelmora
