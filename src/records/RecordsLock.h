#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/SharedFile.h"

namespace zelmora {

// The lock beside the records file that a copy holds while it re-reads, merges and replaces the
// table, on a local disk and on a network share alike.
//
// The lock is a folder: creating a folder is decided by the file server itself on every client
// the game meets (an SMB client through FUSE passes exclusive file creation on as a plain one).
// Inside it the file "owner" names the holder with a token of its own, written once, and the
// file "beat-TOKEN" holds a count that a thread of the holder's own renews for as long as the lock
// is held, whatever the holder's requests are doing (a request stuck on its way to the server
// stops only the thread that made it). A waiter takes the lock for abandoned only when it has seen
// the owner and its beat unchanged for the stale time by its own steady clock, so the computers'
// clocks may differ by any amount; a holder on this very computer whose process is gone is known
// dead at once. A holder whose lock was broken all the same (its process stopped for longer than
// the stale time) finds out before it replaces the table: it checks its token first.
//
// Only what the game made is ever removed: a lock folder holding nothing but its owner and beat
// files. Anything else at the lock's name (a file, a link, a folder of a player's) is waited for
// as a busy lock and left as it is.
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
        // The holder's thread renews its beat this often; 0: a quarter of the stale time, at
        // most 1.5 s, so that a waiter sees it change several times within the stale time.
        int beatMs = 0;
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
    virtual ~RecordsLock();
    RecordsLock(const RecordsLock&) = delete;
    RecordsLock& operator=(const RecordsLock&) = delete;

    // Waits for the lock until `deadline`. Held starts the renewal of the beat.
    Result take(Clock::time_point deadline);
    Result take() { return take(Clock::now() + std::chrono::milliseconds(timing_.waitMs)); }
    // Renews the beat at once, besides the holder's thread, and lets the window paint.
    void refresh();
    // Whether the owner in the lock folder is still this holder.
    bool stillOurs() const;
    // Stops the renewal and removes the lock if it is still ours.
    void release();

    bool held() const { return held_; }
    // After a take() that did not end Held: what stood at the lock's name (or at its break
    // guard's) was not the game's, and stays there until someone removes it.
    bool foreign() const { return lockForeign_ || guardForeign_; }
    // The owner file: just written by the holder, so its time is the file server's now.
    std::string ownerPath() const { return path_ + "/owner"; }

  protected:
    // Points of a take() at which another copy may come between two of its steps.
    enum class Step {
        FolderMade,    // the lock folder was just made, its owner not yet written
        BreakDecided,  // the lock was judged abandoned, the break guard not yet taken
    };
    // Called at each of these points; nothing happens there here.
    virtual void reached(Step) {}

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
    // Removes an abandoned lock, unless it changed since it was seen abandoned or is not the
    // game's.
    void breakAbandoned(const std::string& seen);
    // Under the break guard: removes the lock folder if it still looks as `seen` and holds only
    // the game's own files. False when it was left.
    bool removeAbandoned(const std::string& seen);
    // Removes this holder's own lock: its files, then the folder if that is empty then.
    void removeOwn() const;
    // Whether the owner at the lock's name is this holder's, and whether that could be read.
    enum class Owner { Ours, NotOurs, Unknown };
    Owner owner() const;

    std::chrono::milliseconds beatEvery() const;
    void startBeat();
    void stopBeat();
    void beatLoop(std::chrono::milliseconds every);
    // Writes the next beat into this holder's own beat file: false once the beat or the lock is
    // no longer its own.
    bool renew();

    std::string path_;
    std::string folder_;
    Timing timing_;
    Wait wait_;
    ProcessIdentity me_;
    std::string token_;
    bool held_ = false;
    bool lockForeign_ = false;   // the last look found something not the game's at the name
    bool guardForeign_ = false;  // something not the game's stands at the break guard's name
    std::string refused_;        // what was last seen when a break found it not the game's
    std::optional<Clock::time_point> guardSeen_;  // when a break guard was first found in place

    std::mutex renewing_;  // one renewal at a time: the thread's or refresh()'s
    long beat_ = 0;        // under renewing_
    std::mutex beatState_;
    std::condition_variable beatWake_;
    bool beatStop_ = false;  // under beatState_
    std::thread beater_;
};

}  // namespace zelmora
