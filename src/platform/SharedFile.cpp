#include "platform/SharedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#endif

namespace zelmora {

std::optional<int64_t> freshFileSize(const std::string& path) {
#ifdef Q_OS_LINUX
    struct statx fresh {};
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_SIZE, &fresh) == 0 &&
        (fresh.stx_mask & STATX_SIZE))
        return static_cast<int64_t>(fresh.stx_size);
    if (errno != ENOSYS && errno != EINVAL) return std::nullopt;
#endif
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return std::nullopt;
    return info.size();
}

std::optional<std::string> readUncached(const std::string& path) {
#ifdef Q_OS_LINUX
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Direct reads want a buffer aligned to the device's blocks.
    constexpr size_t kAlign = 4096;
    constexpr size_t kChunk = 16 * kAlign;
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::aligned_alloc(kAlign, kChunk)), &std::free);
    std::optional<std::string> bytes;
    if (buffer) {
        bytes.emplace();
        for (;;) {
            const ssize_t got = ::read(fd, buffer.get(), kChunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                bytes.reset();
                break;
            }
            if (got == 0) break;
            bytes->append(buffer.get(), static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

bool touchFile(const std::string& path) {
#ifdef Q_OS_UNIX
    return utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
#else
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
#endif
}

bool folderTakesNewFiles(const std::string& folder) {
    QTemporaryFile probe(QDir(QString::fromStdString(folder)).filePath(".zelmora-probe-XXXXXX"));
    return probe.open();  // removed when the probe goes
}

bool processRunning(int64_t pid) {
#ifdef Q_OS_UNIX
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true;  // unknown: the lock's age decides
#endif
}

}  // namespace zelmora
