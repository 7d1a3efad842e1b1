#include "records/RecordsLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
constexpr std::string_view kOwnerUnwritten = "<owner not written>";
// A file, a link, or a folder whose owner record no copy of the game wrote.
constexpr std::string_view kForeign = "<not the game's>";
constexpr std::string_view kOwnerName = "owner";
constexpr std::string_view kBeatPrefix = "beat-";
constexpr size_t kTokenLength = 32;
constexpr const char* kBeatThreadName = "records-beat";
// However long the stale time, a waiter sees a living holder's beat change this often at least.
constexpr int kLongestBeatMs = 1500;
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

// An owner record as the game writes it: "host=", "machine=", "pid=" (digits) and "token=" lines,
// in that order, and perhaps the "beat=" line of an older copy. An empty one is a holder's that
// stopped before it could write it.
bool isGameOwner(std::string_view record) {
    if (record.empty()) return true;
    static constexpr std::string_view kKeys[] = {"host=", "machine=", "pid=", "token=", "beat="};
    size_t key = 0;
    while (!record.empty()) {
        const size_t end = record.find('\n');
        if (end == std::string_view::npos || key == std::size(kKeys)) return false;
        const std::string_view line = record.substr(0, end);
        if (line.substr(0, kKeys[key].size()) != kKeys[key]) return false;
        const std::string_view value = line.substr(kKeys[key].size());
        if (kKeys[key] == "pid=" &&
            (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos))
            return false;
        ++key;
        record.remove_prefix(end + 1);
    }
    return key >= 4;
}

// "beat-" and a token of 32 lowercase hexadecimal digits.
bool isBeatName(std::string_view name) {
    return name.size() == kBeatPrefix.size() + kTokenLength &&
           name.substr(0, kBeatPrefix.size()) == kBeatPrefix &&
           name.find_first_not_of("0123456789abcdef", kBeatPrefix.size()) == std::string_view::npos;
}

// The names in the folder open as `folder`, or nothing when it cannot be read.
std::optional<std::vector<std::string>> namesIn(int folder) {
    const int copy = ::dup(folder);
    if (copy < 0) return std::nullopt;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return std::nullopt;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const bool whole = errno == 0;
    ::closedir(dir);
    if (!whole) return std::nullopt;
    return names;
}

// The bytes of the regular file `name` in the folder open as `folder`, taken only while it is
// small; nothing for a link or anything else.
std::optional<std::string> readIn(int folder, const std::string& name) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) <= kMaxOwnerBytes;
    char buffer[512];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
        ok = bytes.size() <= kMaxOwnerBytes;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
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

std::chrono::milliseconds RecordsLock::beatEvery() const {
    if (timing_.beatMs > 0) return std::chrono::milliseconds(timing_.beatMs);
    return std::chrono::milliseconds(std::clamp(timing_.staleMs / 4, 1, kLongestBeatMs));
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
    lockForeign_ = guardForeign_ = false;
    refused_.clear();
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
            reached(Step::FolderMade);
            // Others must be able to remove it once it is abandoned, whatever the umask.
            const int folder =
                ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int error = folder < 0 ? errno : createIn(folder);
            // EEXIST: another copy's owner already stands in the folder just made (a share
            // whose folders are not made exclusively), which is then its lock. Anything else
            // leaves our own folder, removed again.
            if (error != 0 && error != EEXIST && folder >= 0) {
                ::unlinkat(folder, beatName().c_str(), 0);
                ::unlinkat(folder, std::string(kOwnerName).c_str(), 0);
            }
            if (folder >= 0) ::close(folder);
            if (error == 0) {
                held_ = true;
                lockForeign_ = guardForeign_ = false;
                startBeat();
                return Result::Held;
            }
            if (error != EEXIST && folder >= 0) {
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
                lockForeign_ = looked == kForeign || (!refused_.empty() && looked == refused_);
                if (!seenAny || looked != seen) {
                    seen = std::move(looked);
                    seenSince = now;
                    seenAny = true;
                    if (!lockForeign_ && holderGone(seen)) breakAbandoned(seen);
                } else if (lockForeign_) {
                    // Never the game's to remove: awaited as a busy lock.
                } else if (now - seenSince >= std::chrono::milliseconds(timing_.staleMs)) {
                    breakAbandoned(seen);
                    seenAny = false;
                } else if (seen == kNoOwner && now - seenSince >= kEmptyFolderAge) {
                    // Only an empty folder goes; a holder that wrote its owner meanwhile keeps it,
                    // and a folder with files of someone else's in it stays.
                    if (::rmdir(path_.c_str()) != 0 && (errno == ENOTEMPTY || errno == EEXIST)) {
                        refused_ = seen;
                        lockForeign_ = true;
                    }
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
    static_cast<void>(renew());
    wait_(0);
}

bool RecordsLock::renew() {
    const std::lock_guard<std::mutex> one(renewing_);
    ++beat_;
    // Only this holder's own beat file, never created anew: a holder whose lock was broken
    // while it was held up finds it gone and cannot make the lock name it again.
    const int fd =
        ::open((path_ + "/" + beatName()).c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Gone, or no longer a folder of ours at the lock's name; any other failure may pass.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENXIO) return false;
    } else {
        static_cast<void>(writeRecord(fd, beatRecord()));
    }
    return owner() != Owner::NotOurs;
}

RecordsLock::Owner RecordsLock::owner() const {
    const SharedRead owner = readSharedFile(ownerPath(), kMaxOwnerBytes);
    switch (owner.status) {
        case FileStatus::Ok:
            return field(owner.bytes, "token") == token_ ? Owner::Ours : Owner::NotOurs;
        case FileStatus::Missing:
            return Owner::NotOurs;
        case FileStatus::Unreadable:
            break;
    }
    return Owner::Unknown;
}

void RecordsLock::startBeat() {
    beatStop_ = false;
    beater_ = std::thread([this, every = beatEvery()] { beatLoop(every); });
    // Named, so that it can be told apart among the process's threads.
    static_cast<void>(::pthread_setname_np(beater_.native_handle(), kBeatThreadName));
}

void RecordsLock::stopBeat() {
    if (!beater_.joinable()) return;
    {
        const std::lock_guard<std::mutex> state(beatState_);
        beatStop_ = true;
    }
    beatWake_.notify_all();
    beater_.join();
}

void RecordsLock::beatLoop(std::chrono::milliseconds every) {
    std::unique_lock<std::mutex> state(beatState_);
    while (!beatWake_.wait_for(state, every, [this] { return beatStop_; })) {
        state.unlock();
        const bool ours = renew();
        state.lock();
        if (!ours) return;
    }
}

bool RecordsLock::stillOurs() const {
    return held_ && owner() == Owner::Ours;
}

void RecordsLock::release() {
    if (!held_) return;
    // No beat is written once the lock is let go, whoever makes a lock at its name next.
    stopBeat();
    if (stillOurs()) removeOwn();
    held_ = false;
}

std::string RecordsLock::look() const {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return std::string(errno == ENOENT ? kGone : kUnreadable);
    // The game's lock is a folder, never a file or a link.
    if (!S_ISDIR(st.st_mode)) return std::string(kForeign);
    const SharedRead read = readSharedFile(ownerPath(), kMaxOwnerBytes);
    switch (read.status) {
        case FileStatus::Ok:
            break;
        case FileStatus::Missing:
            return std::string(kNoOwner);
        case FileStatus::Unreadable:
            return std::string(kUnreadable);
    }
    if (read.bytes.empty()) return std::string(kOwnerUnwritten);
    if (!isGameOwner(read.bytes)) return std::string(kForeign);
    const auto token = field(read.bytes, "token");
    if (!token) return read.bytes;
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
    reached(Step::BreakDecided);
    const std::string guard = path_ + ".break";
    if (::mkdir(guard.c_str(), 0777) != 0) {
        if (errno != EEXIST) return;
        // The game's guard is an empty folder; anything else there is never removed.
        struct stat st {};
        if (::lstat(guard.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) guardForeign_ = true;
        // A guard left by a copy that died while it broke a lock goes after the stale time,
        // if it is an empty folder still.
        const auto now = Clock::now();
        if (!guardSeen_) {
            guardSeen_ = now;
        } else if (now - *guardSeen_ >= std::chrono::milliseconds(timing_.staleMs)) {
            if (::rmdir(guard.c_str()) == 0 || errno == ENOENT) {
                guardForeign_ = false;
            } else if (errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) {
                guardForeign_ = true;
            }
            guardSeen_.reset();
        }
        return;
    }
    guardSeen_.reset();
    guardForeign_ = false;
    if (!removeAbandoned(seen)) {
        refused_ = seen;
        lockForeign_ = true;
    }
    retryBusy([&] { return ::rmdir(guard.c_str()); });
}

bool RecordsLock::removeAbandoned(const std::string& seen) {
    // The folder itself, never a link to one; what is checked and removed below is what stands
    // in this very folder, even if another folder is put at its name meanwhile.
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return errno == ENOENT || isTransient(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{folder};
    // Under the guard, once more: a copy that took the lock meanwhile keeps it.
    if (look() != seen) return true;
    struct stat opened {};
    struct stat named {};
    if (::fstat(folder, &opened) != 0 || ::lstat(path_.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return true;  // changed under the look: seen again at the next one
    const auto names = namesIn(folder);
    if (!names) return true;
    bool hasOwner = names->empty();  // an empty folder: only the rmdir below
    for (const std::string& name : *names) {
        struct stat st {};
        if ((name != kOwnerName && !isBeatName(name)) ||
            ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
        hasOwner = hasOwner || name == kOwnerName;
    }
    if (!hasOwner) return false;
    if (!names->empty()) {
        const auto owner = readIn(folder, std::string(kOwnerName));
        if (!owner || !isGameOwner(*owner)) return false;
    }
    // The beat files first: a lock is never left with a beat and without its owner.
    std::vector<std::string> order = *names;
    std::stable_partition(order.begin(), order.end(),
                          [](const std::string& name) { return name != kOwnerName; });
    for (const std::string& name : order)
        retryBusy([&] { return ::unlinkat(folder, name.c_str(), 0); });
    // By name, which removes only an empty folder: one put in its place meanwhile stays whole.
    retryBusy([&] { return ::rmdir(path_.c_str()); });
    return true;
}

void RecordsLock::removeOwn() const {
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    retryBusy([&] { return ::unlinkat(folder, beatName().c_str(), 0); });
    retryBusy([&] { return ::unlinkat(folder, std::string(kOwnerName).c_str(), 0); });
    ::close(folder);
    retryBusy([&] { return ::rmdir(path_.c_str()); });
}

}  // namespace zelmora
