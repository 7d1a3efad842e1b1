#include "records/RecordsLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace zelmora {

namespace {

constexpr size_t kMaxOwnerBytes = 4096;
constexpr std::string_view kGone = "<no lock>";
constexpr std::string_view kNoOwner = "<no owner>";
constexpr std::string_view kUnreadable = "<unreadable>";
// A lock folder without its owner for this long was left empty, or is an old view of a lock
// that is gone (an sshfs client caches entries for 20 s): a holder writes its owner at once.
constexpr auto kEmptyFolderAge = std::chrono::seconds(1);
// The file server may refuse to delete what another client holds open, for a moment.
constexpr auto kRemoveRetries = std::chrono::seconds(2);
constexpr auto kRemoveRetry = std::chrono::milliseconds(20);

std::string newToken() {
    std::random_device device;
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    return text;
}

// The value after "key=" on its own line of the owner record, or nothing.
std::optional<std::string> field(const std::string& record, const std::string& key) {
    const std::string mark = key + "=";
    for (size_t at = 0; at < record.size();) {
        const size_t end = std::min(record.find('\n', at), record.size());
        if (record.compare(at, mark.size(), mark) == 0)
            return record.substr(at + mark.size(), end - at - mark.size());
        at = end + 1;
    }
    return std::nullopt;
}

// Retries what the file server refused with "busy" (SMB: someone holds the file open).
template <typename Op>
bool retryBusy(Op op) {
    const auto until = std::chrono::steady_clock::now() + kRemoveRetries;
    for (;;) {
        if (op() == 0 || errno == ENOENT) return true;
        if ((errno != EBUSY && errno != EACCES && errno != EIO && errno != ENOTEMPTY) ||
            std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kRemoveRetry);
    }
}

// Writes the whole record and closes the file: 0, or the error that stopped it.
int writeRecord(int fd, std::string_view rest) {
    off_t at = 0;
    int error = 0;
    while (!rest.empty()) {
        const ssize_t wrote = ::pwrite(fd, rest.data(), rest.size(), at);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = wrote < 0 ? errno : EIO;
            break;
        }
        rest.remove_prefix(static_cast<size_t>(wrote));
        at += wrote;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

bool isTransient(int error) {
    return error == EIO || error == EAGAIN || error == EINTR || error == EBUSY || error == ESTALE ||
           error == ETIMEDOUT;
}

}  // namespace

RecordsLock::RecordsLock(std::string path, std::string folder, const Timing& timing, Wait wait)
    : path_(std::move(path)),
      folder_(std::move(folder)),
      timing_(timing),
      wait_(std::move(wait)),
      me_(currentProcess()),
      token_(newToken()) {
    if (!wait_) wait_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

RecordsLock::~RecordsLock() {
    release();
}

std::string RecordsLock::ownerRecord() const {
    return "host=" + me_.host + "\nmachine=" + me_.machine + "\npid=" + std::to_string(me_.pid) +
           "\ntoken=" + token_ + "\n";
}

std::string RecordsLock::beatRecord() const {
    // Fixed width, so that a renewal written over the old one never leaves a torn tail.
    char beat[16];
    std::snprintf(beat, sizeof beat, "%010ld\n", beat_);
    return beat;
}

int RecordsLock::createIn(int folder) {
    // The folder just made, opened as what it is: a link another user put in its place is
    // never followed, neither by the mode change nor by the files made in it.
    // A share that keeps no modes may refuse the change; the lock holds all the same.
    static_cast<void>(::fchmod(folder, 0777));
    const std::pair<std::string, std::string> files[] = {{"owner", ownerRecord()},
                                                         {beatName(), beatRecord()}};
    for (const auto& [name, record] : files) {
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        const int error = writeRecord(fd, record);
        if (error != 0) return error;
    }
    return 0;
}

RecordsLock::Result RecordsLock::take(Clock::time_point deadline) {
    if (held_) return Result::Held;
    std::optional<FolderAccess> access;
    std::string seen;
    Clock::time_point seenSince{};
    bool seenAny = false;
    Clock::time_point nextLook = Clock::now();
    bool transient = false;  // the last try failed for a reason other than a held lock
    std::minstd_rand jitter(static_cast<unsigned>(me_.pid));
    for (;;) {
        if (::mkdir(path_.c_str(), 0777) == 0) {
            beat_ = 0;
            // Others must be able to remove it once it is abandoned, whatever the umask.
            const int folder =
                ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int error = folder < 0 ? errno : createIn(folder);
            if (folder >= 0) ::close(folder);
            if (error == 0) {
                held_ = true;
                return Result::Held;
            }
            // EEXIST: another copy's owner already stands in the folder just made, which is
            // then its lock. Anything else leaves our own folder, removed again.
            if (error != EEXIST && folder >= 0) {
                ::unlink(ownerPath().c_str());
                ::unlink((path_ + "/" + beatName()).c_str());
                ::rmdir(path_.c_str());
                if (!isTransient(error)) return Result::Failed;
            }
            transient = error != EEXIST;
        } else if (errno == EROFS || errno == EACCES || errno == EPERM) {
            return Result::FolderReadOnly;
        } else if (errno != EEXIST) {
            // An I/O error of a moment (an SMB client reports them in bursts) is tried again;
            // a full disk or a folder that is gone is not.
            if (!isTransient(errno)) return Result::Failed;
            transient = true;
        } else {
            transient = false;
            // A folder that refuses new files would keep a lock there for ever: found out
            // before any wait.
            if (!access) {
                access = probeFolder(folder_);
                if (*access == FolderAccess::RefusesNewFiles) return Result::FolderReadOnly;
            }
            const auto now = Clock::now();
            if (now >= nextLook) {
                nextLook = now + std::chrono::milliseconds(
                                     timing_.ownerReadMs +
                                     static_cast<int>(jitter() % (timing_.ownerReadMs / 2 + 1)));
                std::string looked = look();
                if (!seenAny || looked != seen) {
                    seen = std::move(looked);
                    seenSince = now;
                    seenAny = true;
                    if (holderGone(seen)) breakAbandoned(seen);
                } else if (now - seenSince >= std::chrono::milliseconds(timing_.staleMs)) {
                    breakAbandoned(seen);
                    seenAny = false;
                } else if (seen == kNoOwner && now - seenSince >= kEmptyFolderAge) {
                    // Only an empty folder goes; a holder that wrote its owner meanwhile keeps it.
                    ::rmdir(path_.c_str());
                }
            }
        }
        if (Clock::now() >= deadline) {
            // A lock left in a folder that has since become read-only can never be removed.
            if (probeFolder(folder_) == FolderAccess::RefusesNewFiles)
                return Result::FolderReadOnly;
            return transient ? Result::Failed : Result::Busy;
        }
        wait_(timing_.retryMs);
    }
}

void RecordsLock::refresh() {
    if (!held_) return;
    ++beat_;
    // Only this holder's own beat file, never created anew: a holder whose lock was broken
    // while it was held up finds it gone and cannot make the lock name it again.
    const int fd = ::open((path_ + "/" + beatName()).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) static_cast<void>(writeRecord(fd, beatRecord()));
    wait_(0);
}

bool RecordsLock::stillOurs() const {
    if (!held_) return false;
    const SharedRead owner = readSharedFile(ownerPath(), kMaxOwnerBytes);
    return owner.status == FileStatus::Ok && field(owner.bytes, "token") == token_;
}

void RecordsLock::release() {
    if (!held_) return;
    if (stillOurs()) removeLock();
    held_ = false;
}

std::string RecordsLock::look() const {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return std::string(errno == ENOENT ? kGone : kUnreadable);
    const SharedRead read =
        readSharedFile(S_ISDIR(st.st_mode) ? ownerPath() : path_, kMaxOwnerBytes);
    switch (read.status) {
        case FileStatus::Ok:
            break;
        case FileStatus::Missing:
            return std::string(S_ISDIR(st.st_mode) ? kNoOwner : kGone);
        case FileStatus::Unreadable:
            return std::string(kUnreadable);
    }
    const auto token = field(read.bytes, "token");
    if (!S_ISDIR(st.st_mode) || !token) return read.bytes;
    // The owner stays as its holder wrote it; the holder's beat beside it tells it is at work.
    const SharedRead beat = readSharedFile(path_ + "/beat-" + *token, kMaxOwnerBytes);
    return read.bytes + "beat=" + (beat.status == FileStatus::Ok ? beat.bytes : "<no beat>\n");
}

bool RecordsLock::holderGone(const std::string& seen) const {
    const auto machine = field(seen, "machine");
    const auto pid = field(seen, "pid");
    if (!machine || !pid || machine->empty() || *machine != me_.machine) return false;
    const long long id = std::atoll(pid->c_str());
    return id != me_.pid && processGone(id);
}

void RecordsLock::breakAbandoned(const std::string& seen) {
    // Two copies must not both remove a lock: the second would remove the first one's new one.
    // The guard is a folder too, for the same reason as the lock.
    const std::string guard = path_ + ".break";
    if (::mkdir(guard.c_str(), 0777) != 0) {
        if (errno != EEXIST) return;
        // A guard left by a copy that died while it broke a lock goes after the stale time.
        const auto now = Clock::now();
        if (!guardSeen_) {
            guardSeen_ = now;
        } else if (now - *guardSeen_ >= std::chrono::milliseconds(timing_.staleMs)) {
            ::rmdir(guard.c_str());
            guardSeen_.reset();
        }
        return;
    }
    guardSeen_.reset();
    // Under the guard, once more: a copy that took the lock meanwhile keeps it.
    if (look() == seen) removeLock();
    retryBusy([&] { return ::rmdir(guard.c_str()); });
}

bool RecordsLock::removeLock() const {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return errno == ENOENT;
    // A link or a file at the lock's name is removed itself, never what it leads to.
    if (!S_ISDIR(st.st_mode)) return retryBusy([&] { return ::unlink(path_.c_str()); });
    const int dirFd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd >= 0) {
        std::vector<std::string> names;
        if (DIR* dir = ::fdopendir(::dup(dirFd))) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        for (const std::string& name : names)
            retryBusy([&] { return ::unlinkat(dirFd, name.c_str(), 0); });
        ::close(dirFd);
    }
    return retryBusy([&] { return ::rmdir(path_.c_str()); });
}

}  // namespace zelmora
