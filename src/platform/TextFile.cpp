#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <string_view>

#include "platform/SharedFile.h"

namespace zelmora {

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.emplace_back(bytes, start);
            break;
        }
        lines.emplace_back(bytes, start, end - start);
        // CR LF, a bare LF and a bare CR each end one line.
        start =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

TextFileRead readTextLines(const std::string& path) {
    TextFileRead read;
    QFile file(QString::fromStdString(path));
    if (!file.exists()) return read;
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        read.status = TextFileRead::Status::Unreadable;
        return read;
    }
    read.status = TextFileRead::Status::Ok;
    const std::string_view mark = "\xEF\xBB\xBF";
    read.byteOrderMark = std::string_view(*bytes).substr(0, mark.size()) == mark;
    read.lines = splitLines(read.byteOrderMark ? bytes->substr(mark.size()) : *bytes);
    return read;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string bytes = joinLines(lines);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeTextLinesInPlace(const std::string& path, const std::vector<std::string>& lines) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
        return false;
    const std::string bytes = joinLines(lines);
    const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size()) &&
                         file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    // A network client may still know a file that another computer replaced by its old size
    // and read only that much of the new one. The size is asked of the server first, and a read
    // that does not match it (caught between the two, or cut short) is tried again.
    constexpr int kAttempts = 20;
    constexpr int kRetryMs = 10;
    for (int attempt = 1;; ++attempt) {
        const std::optional<int64_t> size = freshFileSize(path);
        // Past the page cache where the file system allows it: a client that takes its cached
        // attributes for the file's would otherwise also keep its cached pages.
        if (auto direct = readUncached(path)) {
            if (!size || static_cast<int64_t>(direct->size()) == *size || attempt == kAttempts)
                return direct;
            QThread::msleep(kRetryMs);
            continue;
        }
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return std::nullopt;
        if (!size || bytes.size() == *size || file.isSequential()) return bytes.toStdString();
        // Never a table built from a part of the file.
        if (attempt == kAttempts) return std::nullopt;
        QThread::msleep(kRetryMs);
    }
}

}  // namespace zelmora
