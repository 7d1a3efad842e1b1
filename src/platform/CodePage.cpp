/*
 * Converts between file bytes and Qt strings: nameText falls back on fromCp1251 when its UTF-8
 * trial fails, and fitsCp1251 runs the whole toCp1251 conversion only to discard the bytes.
 */
#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace zelmora {

QString fromCp1251(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString nameText(std::string_view bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // Stateless: a sequence cut off at the end is an error too; a mark inside a name is kept.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom);
        QString text =
            utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        // The bytes CF E8 fail here, as E8 cannot continue the sequence CF opens, and are read
        // below as "Пи".
        if (!utf8.hasError()) return text;
    }
    return fromCp1251(bytes);
}

std::optional<std::string> toCp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    // The flag is set by the encoding above, so it is read only afterwards; an empty text passes
    // and gives an empty string, not nothing.
    if (encoder.hasError()) return std::nullopt;
    return bytes.toStdString();
}

bool fitsCp1251(const QString& text) {
    return toCp1251(text).has_value();
}

}  // namespace zelmora
