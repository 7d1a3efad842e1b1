#pragma once

#include <QLockFile>
#include <QString>
#include <functional>

namespace zelmora {

// The lock file beside the records file that a copy holds while it re-reads, merges and
// replaces the table, on a local disk and on a network folder alike.
//
// A copy on another computer cannot be looked up by its process id, so its lock counts as
// left behind (its copy died) only once the lock file's time is older than the stale time; the
// holder renews that time between its steps, so a slow but live writer keeps its lock.
class RecordsLock {
  public:
    struct Timing {
        int staleMs = 6000;  // a lock not renewed for this long belongs to a copy that died
        int waitMs = 20000;  // how long a busy lock is awaited: beyond the stale time
        int retryMs = 10;    // copies waiting for each other try again this often
    };
    // Waits the given milliseconds; the window keeps painting meanwhile.
    using Wait = std::function<void(int ms)>;

    enum class Result {
        Held,            // the lock is ours until this object goes
        Busy,            // another copy held it for the whole wait
        FolderReadOnly,  // the folder refuses new files: no lock can be made there
    };

    RecordsLock(const QString& lockPath, const QString& folder, const Timing& timing, Wait wait);

    Result take();
    // Renews the lock's time, telling the other computers that its writer is still at work.
    void refresh();

  private:
    // After a failure other than "the lock exists", which some network file systems report
    // for an existing lock (SFTP has no such status): removes the lock if it was left behind.
    void breakIfStale();
    bool looksStale() const;

    QString path_;
    QString folder_;
    Timing timing_;
    Wait wait_;
    QLockFile lock_;
};

}  // namespace zelmora
