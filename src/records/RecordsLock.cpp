#include "records/RecordsLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/SharedFile.h"

namespace zelmora {

RecordsLock::RecordsLock(const QString& lockPath, const QString& folder, const Timing& timing,
                         Wait wait)
    : path_(lockPath), folder_(folder), timing_(timing), wait_(std::move(wait)), lock_(lockPath) {
    lock_.setStaleLockTime(timing_.staleMs);
    if (!wait_) wait_ = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
}

RecordsLock::Result RecordsLock::take() {
    const QDeadlineTimer deadline(timing_.waitMs);
    std::optional<bool> folderWritable;
    const auto writable = [&] {
        if (!folderWritable) folderWritable = folderTakesNewFiles(folder_.toStdString());
        return *folderWritable;
    };
    for (;;) {
        if (lock_.tryLock(0)) return Result::Held;
        // An existing lock is "busy" however the file system words it; only a folder that
        // really refuses new files is a reason to give up on the lock.
        if (lock_.error() != QLockFile::LockFailedError) {
            if (!writable()) return Result::FolderReadOnly;
            breakIfStale();
        }
        if (deadline.hasExpired()) {
            // A lock left in a folder that has since become read-only can never be removed.
            folderWritable.reset();
            return writable() ? Result::Busy : Result::FolderReadOnly;
        }
        wait_(timing_.retryMs);
    }
}

void RecordsLock::refresh() {
    touchFile(path_.toStdString());
}

bool RecordsLock::looksStale() const {
    const QFileInfo info(path_);
    if (!info.exists()) return false;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_.getLockInfo(&pid, &host, &app) &&
        (host.isEmpty() || host == QSysInfo::machineHostName()) && !processRunning(pid))
        return true;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return std::llabs(age) > timing_.staleMs;
}

void RecordsLock::breakIfStale() {
    if (!looksStale()) return;
    // Two copies must not both remove a lock: the second would remove the first one's new one.
    QLockFile removal(path_ + QStringLiteral(".rmlock"));
    removal.setStaleLockTime(timing_.staleMs);
    if (!removal.tryLock(0)) {
        // A copy that died while it removed a lock leaves this one behind as well.
        const QFileInfo info(path_ + QStringLiteral(".rmlock"));
        if (info.exists() &&
            std::llabs(info.lastModified().msecsTo(QDateTime::currentDateTime())) > timing_.staleMs)
            removal.removeStaleLockFile();
        return;
    }
    if (looksStale()) lock_.removeStaleLockFile();
}

}  // namespace zelmora
