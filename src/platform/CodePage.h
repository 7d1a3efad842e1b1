#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zelmora {

// Windows-1251, the code page of the records and settings files. Names keep their bytes;
// they are decoded only to be shown.
QString fromCp1251(std::string_view bytes);
// A name from a file as shown: bytes that are well-formed UTF-8 with a character beyond ASCII
// (a file edited in a UTF-8 editor) as UTF-8, every other as Windows-1251. A Cyrillic name of
// some length in Windows-1251 is practically never well-formed UTF-8, but a short one can be:
// "Лё" is CB B8, which reads as UTF-8 "˸". Such a name is shown differently, while its bytes
// stay in the file as they were.
QString nameText(std::string_view bytes);
// Nothing when the text holds a character the code page cannot hold.
std::optional<std::string> toCp1251(const QString& text);
bool fitsCp1251(const QString& text);

}  // namespace zelmora
