/*
 * Turns the raw bytes of SharedFile's reads into lines, and lines back into bytes for its writes.
 * Reading runs readSharedFile, drops a UTF-8 mark and splits; writing joins first, then replaces
 * the file or rewrites it in place. readTextLines tells a missing file from an unreadable one,
 * while readWholeFile gives nothing for both.
 */
#include "platform/TextFile.h"

#include <string_view>
#include <utility>

#include "platform/SharedFile.h"

namespace zelmora {

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A line end closing the bytes adds no empty line after it: "a\r\n" gives one line, "a\n\nb"
    // gives three, the middle one empty.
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
    SharedRead file = readSharedFile(path, kMaxTextFileBytes);
    switch (file.status) {
        case FileStatus::Missing:
            return read;
        case FileStatus::Unreadable:
            read.status = FileStatus::Unreadable;
            return read;
        case FileStatus::Ok:
            break;
    }
    read.status = FileStatus::Ok;
    const std::string_view mark = "\xEF\xBB\xBF";
    // substr stops at the end of the bytes, so a file shorter than the mark compares unequal.
    read.byteOrderMark = std::string_view(file.bytes).substr(0, mark.size()) == mark;
    read.lines = splitLines(read.byteOrderMark ? file.bytes.substr(mark.size()) : file.bytes);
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
    // The same limit as in readTextLines: a file too large to be read is not replaced either.
    return replaceFile(path, joinLines(lines), {}, kMaxTextFileBytes) == ReplaceResult::Replaced;
}

bool writeTextLinesInPlace(const std::string& path, const std::vector<std::string>& lines) {
    return rewriteInPlace(path, joinLines(lines));
}

std::optional<std::string> readWholeFile(const std::string& path, size_t maxBytes) {
    SharedRead file = readSharedFile(path, maxBytes);
    if (file.status != FileStatus::Ok) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace zelmora
