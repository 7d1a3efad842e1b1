#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/SharedFile.h"

namespace zelmora {

// The lock beside the records file that a copy holds while it re-reads, merges and replaces the
// table, on a local disk and on a network share alike.
//
// The lock is a folder: creating a folder is decided by the file server itself on every client
// the game meets (an SMB client through FUSE passes exclusive file creation on as a plain one).
// Inside it the file "owner" names the holder with a token of its own, written once, and the
// file "beat-TOKEN" holds a count that the holder renews between its steps. A waiter takes the lock
// for abandoned only when it has seen the owner unchanged for the stale time by its own steady
// clock, so the computers' clocks may differ by any amount; a holder on this very computer whose
// process is gone is known dead at once. A holder whose lock was broken all the same (stopped for
// longer than the stale time) finds out before it replaces the table: it checks its token first.
class RecordsLock {
  public:
    using Clock = std::chrono::steady_clock;
    struct Timing {
        int staleMs = 6000;  // an owner unchanged this long belongs to a copy that died
        int waitMs = 20000;  // how long a busy lock is awaited: beyond the stale time
        int retryMs = 10;    // copies waiting for each other try again this often
        // Waiters read the owner this seldom: an SMB server refuses to delete a file that
        // someone holds open, and the holder must be able to remove its lock.
        int ownerReadMs = 500;
    };
    // Waits the given milliseconds; the window keeps painting meanwhile. 0: only paints.
    using Wait = std::function<void(int ms)>;

    enum class Result {
        Held,            // the lock is ours until release() or until this object goes
        Busy,            // another copy held it for the whole wait
        FolderReadOnly,  // the folder refuses new files: no lock can be made there
        Failed,          // it could not be made now (a full disk, an I/O error)
    };

    // `path` is the lock folder's path; `folder` the folder it stands in.
    RecordsLock(std::string path, std::string folder, const Timing& timing, Wait wait);
    ~RecordsLock();
    RecordsLock(const RecordsLock&) = delete;
    RecordsLock& operator=(const RecordsLock&) = delete;

    // Waits for the lock until `deadline`.
    Result take(Clock::time_point deadline);
    Result take() { return take(Clock::now() + std::chrono::milliseconds(timing_.waitMs)); }
    // Renews the beat, telling the waiting copies that the holder is still at work.
    void refresh();
    // Whether the owner in the lock folder is still this holder.
    bool stillOurs() const;
    // Removes the lock if it is still ours.
    void release();

    bool held() const { return held_; }
    // The owner file: just written by the holder, so its time is the file server's now.
    std::string ownerPath() const { return path_ + "/owner"; }

  private:
    // Makes the owner and the beat file in the lock folder just made: 0, or the error.
    int createIn(int folder);
    std::string ownerRecord() const;
    std::string beatRecord() const;
    std::string beatName() const { return "beat-" + token_; }
    // What a waiter sees of the lock: its owner's bytes, or a word for its absence.
    std::string look() const;
    // Whether what was seen names a holder on this computer whose process is gone.
    bool holderGone(const std::string& seen) const;
    // Removes an abandoned lock, unless it changed since it was seen abandoned.
    void breakAbandoned(const std::string& seen);
    // Removes the lock folder (or whatever stands at its name), retrying while the file server
    // refuses for a moment.
    bool removeLock() const;

    std::string path_;
    std::string folder_;
    Timing timing_;
    Wait wait_;
    ProcessIdentity me_;
    std::string token_;
    long beat_ = 0;
    bool held_ = false;
    std::optional<Clock::time_point> guardSeen_;  // when a break guard was first found in place
};

}  // namespace zelmora
