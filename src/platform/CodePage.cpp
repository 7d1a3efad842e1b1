#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelmora {

QString fromCp1251(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> toCp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes.toStdString();
}

bool fitsCp1251(const QString& text) {
    return toCp1251(text).has_value();
}

}  // namespace zelmora
