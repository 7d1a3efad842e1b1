#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zelmora {

// Files in a folder that other users and copies on other computers write too: the program's
// folder may be writable by all, or a network share whose client keeps cached attributes of a
// file another computer replaced.
//
// Only regular files are read or replaced, each opened without blocking; anything else there
// (a FIFO, a device, a folder) counts as unreadable and is never replaced. A link is followed
// only where this user or root owns it, so another user's link never redirects a write; a
// file reached through a link is replaced where the link leads, the link itself kept.

enum class FileStatus { Ok, Missing, Unreadable };

struct SharedRead {
    FileStatus status = FileStatus::Missing;
    std::string bytes;
};

// Where a read or a write of `path` goes: `path` itself, or where its chain of links owned by
// this user or by root leads (the target need not exist yet). Nothing where a link of another
// user stands in the way, or the chain does not end.
std::optional<std::string> ownTarget(const std::string& path);

// The whole file as its server holds it now: read past the client's page cache where the file
// system allows it, and taken only when it matches the size the server reports. A file larger
// than `maxBytes` counts as unreadable.
SharedRead readSharedFile(const std::string& path, size_t maxBytes);

enum class ReplaceResult {
    Replaced,  // the file now holds the new bytes
    Failed,    // nothing changed: a write, the flush, or the replace itself failed
    NotOurs,   // nothing changed: the check before the replace said no
};

// Replaces the file with `bytes` in one step: written beside it under a temporary name, every
// write and the flush checked, then renamed over it. On any failure the old file stays byte for
// byte. An existing file larger than `maxOldBytes` is no file of the game's and is never
// replaced. `stillAllowed`, if given, is asked right before the rename (and before each retry
// of a rename the file server refused for a moment).
ReplaceResult replaceFile(const std::string& path, std::string_view bytes,
                          const std::function<bool()>& stillAllowed = {},
                          size_t maxOldBytes = SIZE_MAX);

// Rewrites an existing regular file in place, for a folder that refuses new files: room for
// the new bytes is reserved first, so a full disk leaves the old bytes as they were.
bool rewriteInPlace(const std::string& path, std::string_view bytes);

// A lock on a folder whose shared files some copies replace (they may create files there)
// while others may only rewrite them in place. A copy about to replace a file holds it shared
// from its read to its rename; one that rewrites a file in place holds it exclusive from its
// read to its last write. So no rewrite lands in a file that a replace is about to take the
// place of, and no replace is built from a read that a rewrite has overtaken. It is the
// kernel's lock on the open folder, which holds among the copies on one computer (for FUSE
// clients such as sshfs and SMB's too); the files themselves stay closed, since an SMB server
// refuses to rename over a file that a client holds open.
class RewriteLock {
  public:
    enum class Kind { Replacing, Rewriting };
    enum class Result {
        Held,
        Busy,         // another copy held it until the deadline
        Unsupported,  // the folder cannot be opened, or its file system keeps no such locks
    };
    using Wait = std::function<void(int ms)>;

    RewriteLock() = default;
    ~RewriteLock();
    RewriteLock(const RewriteLock&) = delete;
    RewriteLock& operator=(const RewriteLock&) = delete;

    // Locks `folder`, trying again until `deadline` while another copy holds it.
    Result take(const std::string& folder, Kind kind,
                std::chrono::steady_clock::time_point deadline, const Wait& wait);
    void release();

  private:
    int fd_ = -1;
};

enum class FolderAccess {
    TakesNewFiles,
    RefusesNewFiles,  // read-only, or no permission: only files already there can be written
    Unknown,          // could not tell now (disk full, no free inodes, an I/O error)
};

// Tried with a uniquely named probe that is removed again: permission bits say nothing for an
// administrator, nor on every network file system, and a read-only mount refuses what its bits
// allow.
FolderAccess probeFolder(const std::string& folder);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// Removes the temporary and probe files that copies which died left in `folder`, once they are
// clearly old: older by `minAgeSeconds` than `freshFile`, a file just written there, so that
// the file server's clock is the only one compared. `fileName` is the name of the file whose
// temporary files are looked for besides the game's own two (a link's target may have another).
void removeLeftovers(const std::string& folder, std::string_view fileName,
                     const std::string& freshFile, int minAgeSeconds);

// Whether the name is one that replaceFile gives the temporary files of `fileName` or of the
// game's own files, or probeFolder its probes.
bool isLeftoverName(std::string_view name, std::string_view fileName);

// What tells this computer apart from another one sharing the folder, and this process from
// every other one on it.
struct ProcessIdentity {
    std::string host;
    std::string machine;  // the boot id and the process-id namespace: where a pid means something
    int64_t pid = 0;
};
ProcessIdentity currentProcess();

// True only when the process is known to be gone: a process of another user (EPERM) lives.
bool processGone(int64_t pid);

}  // namespace zelmora
