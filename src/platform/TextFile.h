#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/SharedFile.h"

namespace zelmora {

// An 8-bit text file read whole: each line's exact bytes, without its CR LF (a bare LF or a bare
// CR, as older systems wrote, also ends a line). The records and settings files are written in
// Windows-1251 with CR LF. A UTF-8 byte-order mark at the start of the file is no part of the
// first line. The files lie in a folder others may write: see SharedFile.h for what is read and
// replaced there.
struct TextFileRead {
    FileStatus status = FileStatus::Missing;
    std::vector<std::string> lines;
    bool byteOrderMark = false;  // the file began with one
};

// No records or settings file the game writes comes near this (99 entries of names typed in
// ten characters); a larger one counts as unreadable and is never replaced.
constexpr size_t kMaxTextFileBytes = 1 << 20;

TextFileRead readTextLines(const std::string& path);

// The lines joined, every one ended by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Replaces the file atomically: a reader sees the old content or the new, never a torn one, and
// a write that fails leaves the old file byte for byte.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// Rewrites an existing file in place, for a folder that refuses new files: no atomic replace
// is possible there, and a reader may meet a torn file while it is written.
bool writeTextLinesInPlace(const std::string& path, const std::vector<std::string>& lines);

// Splits file bytes into lines as readTextLines does.
std::vector<std::string> splitLines(const std::string& bytes);

// A whole file as bytes; nothing if it is missing, cannot be read, is no regular file, is
// larger than `maxBytes`, or when what could be read does not match the size the file's server
// reports.
std::optional<std::string> readWholeFile(const std::string& path,
                                         size_t maxBytes = kMaxTextFileBytes);

}  // namespace zelmora
