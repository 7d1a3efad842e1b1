#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelmora {

// File-system services for files that copies on several computers share through a network
// folder, where a client may hold cached attributes of a file another computer replaced.

// The file's size as the server holds it now, bypassing the attribute cache where the system
// can force that (Linux: statx with AT_STATX_FORCE_SYNC). Nothing when it cannot be looked up.
std::optional<int64_t> freshFileSize(const std::string& path);

// The whole file read past the client's page cache (O_DIRECT), straight from its server on a
// network file system. Nothing when the file system offers no such read or the read fails.
std::optional<std::string> readUncached(const std::string& path);

// The file's modification time set to now. False when it cannot be set.
bool touchFile(const std::string& path);

// Whether a new file can be created in the folder now, tried with a uniquely named probe that
// is removed again: permission bits say nothing for an administrator, nor on every network
// file system, and a read-only mount or share refuses what its bits allow.
bool folderTakesNewFiles(const std::string& folder);

// Whether a process with this id runs on this computer.
bool processRunning(int64_t pid);

}  // namespace zelmora
