#include "platform/SharedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <utility>

namespace zelmora {

namespace {

constexpr int kMaxLinks = 40;
// The names the game gives its temporary and probe files end in a random part of this length
// and alphabet, a shape no one else writes: only such names are ever swept away.
constexpr std::string_view kTempMark = ".zelmora-tmp-";
constexpr std::string_view kProbePrefix = ".zelmora-probe-";
constexpr size_t kSuffixLength = 20;
constexpr std::string_view kSuffixChars = "abcdefghijklmnopqrstuvwxyz0123456789";
// A table replaced on another computer is seen whole after a few tries.
constexpr int kReadAttempts = 20;
constexpr auto kReadRetry = std::chrono::milliseconds(10);
// An SMB server refuses a rename over a file another client holds open, for a moment.
constexpr auto kRenameRetries = std::chrono::seconds(2);
constexpr auto kRenameRetry = std::chrono::milliseconds(20);
// Copies waiting for each other's file lock try again this often (milliseconds).
constexpr int kLockRetry = 10;

// Closes the descriptor when it goes.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // The close's own word: a network file system reports a failed write only here.
    bool close() {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

std::string randomSuffix() {
    thread_local std::mt19937_64 generator(std::random_device{}() ^
                                           static_cast<uint64_t>(::getpid()) << 32);
    std::string suffix(kSuffixLength, 'x');
    for (char& c : suffix) c = kSuffixChars[generator() % kSuffixChars.size()];
    return suffix;
}

bool isSuffix(std::string_view text) {
    return text.size() == kSuffixLength &&
           text.find_first_not_of(kSuffixChars) == std::string_view::npos;
}

bool writeAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(wrote));
        at += wrote;
    }
    return true;
}

// fsync's word counts, except where the file system offers no flush at all.
bool flushed(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

// The size the server reports for the open file, past the client's attribute cache.
std::optional<int64_t> serverSize(int fd) {
    struct statx fresh {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &fresh) == 0 &&
        (fresh.stx_mask & STATX_SIZE))
        return static_cast<int64_t>(fresh.stx_size);
    struct stat st {};
    if (::fstat(fd, &st) == 0) return static_cast<int64_t>(st.st_size);
    return std::nullopt;
}

// Opens the regular file at `target` (a path with no link left to follow) for reading without
// blocking, past the page cache where the file system allows it. -1 with errno set otherwise,
// ENODEV for anything but a regular file.
int openRegularForReading(const std::string& target, bool& direct) {
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(target.c_str(), kFlags | O_DIRECT);
    direct = fd >= 0;
    if (fd < 0 && errno == EINVAL) fd = ::open(target.c_str(), kFlags);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENODEV;
        return -1;
    }
    return fd;
}

enum class ReadOnce { Whole, SizeDiffers, TooLarge, Failed };

ReadOnce readOnce(int fd, bool direct, size_t maxBytes, std::string& bytes) {
    bytes.clear();
    const std::optional<int64_t> expected = serverSize(fd);
    if (expected && *expected > static_cast<int64_t>(maxBytes)) return ReadOnce::TooLarge;
    // Direct reads want a buffer aligned to the device's blocks.
    constexpr size_t kAlign = 4096;
    constexpr size_t kChunk = 16 * kAlign;
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::aligned_alloc(kAlign, kChunk)), &std::free);
    if (!buffer) return ReadOnce::Failed;
    for (off_t at = 0;;) {
        ssize_t got =
            direct ? ::pread(fd, buffer.get(), kChunk, at) : ::read(fd, buffer.get(), kChunk);
        if (got < 0 && errno == EINTR) continue;
        // A direct read past a short last block may be refused rather than answered empty.
        if (got < 0 && errno == EINVAL && direct && at % static_cast<off_t>(kAlign) != 0) break;
        if (got < 0) return ReadOnce::Failed;
        if (got == 0) break;
        bytes.append(buffer.get(), static_cast<size_t>(got));
        at += got;
        if (bytes.size() > maxBytes) return ReadOnce::TooLarge;
    }
    if (expected && static_cast<int64_t>(bytes.size()) != *expected) return ReadOnce::SizeDiffers;
    return ReadOnce::Whole;
}

// Whether the regular file at `target` holds exactly `bytes`, as its file system hands it out
// now rather than as this client's page cache remembers the writes.
bool holds(const std::string& target, std::string_view bytes) {
    bool direct = false;
    const int opened = openRegularForReading(target, direct);
    if (opened < 0) return false;
    Fd fd(opened);
    if (!direct) static_cast<void>(::posix_fadvise(fd.fd, 0, 0, POSIX_FADV_DONTNEED));
    std::string read;
    return readOnce(fd.fd, direct, bytes.size(), read) == ReadOnce::Whole && read == bytes;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::optional<std::string> ownTarget(const std::string& path) {
    std::string current = path;
    const uid_t me = ::geteuid();
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // The rule the kernel applies to links in sticky folders: only the reader's own links,
        // or root's, are followed.
        if (st.st_uid != me && st.st_uid != 0) return std::nullopt;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) return std::nullopt;
        link.resize(static_cast<size_t>(length));
        if (link.front() != '/') link.insert(0, folderOf(current) + "/");
        current = std::move(link);
    }
    return std::nullopt;
}

SharedRead readSharedFile(const std::string& path, size_t maxBytes) {
    SharedRead read;
    const std::optional<std::string> target = ownTarget(path);
    if (!target) {
        read.status = FileStatus::Unreadable;
        return read;
    }
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        bool direct = false;
        const int opened = openRegularForReading(*target, direct);
        if (opened < 0) {
            read.status = errno == ENOENT ? FileStatus::Missing : FileStatus::Unreadable;
            return read;
        }
        Fd fd(opened);
        switch (readOnce(fd.fd, direct, maxBytes, read.bytes)) {
            case ReadOnce::Whole:
                read.status = FileStatus::Ok;
                return read;
            case ReadOnce::TooLarge:
            case ReadOnce::Failed:
                read.bytes.clear();
                read.status = FileStatus::Unreadable;
                return read;
            case ReadOnce::SizeDiffers:
                // Caught between a replace on another computer and the client's view of it.
                break;
        }
        std::this_thread::sleep_for(kReadRetry);
    }
    // Never a table built from a part of the file.
    read.bytes.clear();
    read.status = FileStatus::Unreadable;
    return read;
}

ReplaceResult replaceFile(const std::string& path, std::string_view bytes,
                          const std::function<bool()>& stillAllowed, size_t maxOldBytes) {
    const std::optional<std::string> target = ownTarget(path);
    if (!target) return ReplaceResult::Failed;
    struct stat old {};
    const bool exists = ::lstat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return ReplaceResult::Failed;
    if (exists && (!S_ISREG(old.st_mode) || static_cast<uint64_t>(old.st_size) > maxOldBytes))
        return ReplaceResult::Failed;

    const std::string temp = *target + std::string(kTempMark) + randomSuffix();
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.fd < 0) return ReplaceResult::Failed;
    if (exists) static_cast<void>(::fchmod(fd.fd, old.st_mode & 07777));
    struct stat written {};
    const bool whole = writeAll(fd.fd, bytes, 0) && flushed(fd.fd) &&
                       ::fstat(fd.fd, &written) == 0 &&
                       written.st_size == static_cast<off_t>(bytes.size());
    // A file system may take the writes and drop them, or keep other bytes than it was given:
    // the file read back past the page cache must be the new table before it replaces the old.
    if (!fd.close() || !whole || !holds(temp, bytes)) {
        ::unlink(temp.c_str());
        return ReplaceResult::Failed;
    }
    const auto until = std::chrono::steady_clock::now() + kRenameRetries;
    for (;;) {
        if (stillAllowed && !stillAllowed()) {
            ::unlink(temp.c_str());
            return ReplaceResult::NotOurs;
        }
        if (::rename(temp.c_str(), target->c_str()) == 0) return ReplaceResult::Replaced;
        const int error = errno;
        if ((error != EBUSY && error != EEXIST && error != EACCES && error != EIO) ||
            std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(kRenameRetry);
    }
    ::unlink(temp.c_str());
    return ReplaceResult::Failed;
}

bool rewriteInPlace(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = ownTarget(path);
    if (!target) return false;
    Fd fd(::open(target->c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) return false;
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t oldSize = st.st_size;
    const auto newSize = static_cast<off_t>(bytes.size());
    // Room first: a file system that cannot give it says so before any old byte is touched.
    if (newSize > oldSize) {
        const int reserved = ::posix_fallocate(fd.fd, 0, newSize);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            static_cast<void>(::ftruncate(fd.fd, oldSize));
            return false;
        }
        if (reserved != 0) {
            // No reservation on this file system: grow the file by the new tail alone, which
            // leaves the old bytes whole if the disk fills up.
            if (!writeAll(fd.fd, bytes.substr(static_cast<size_t>(oldSize)), oldSize) ||
                !flushed(fd.fd)) {
                static_cast<void>(::ftruncate(fd.fd, oldSize));
                return false;
            }
        }
    }
    const bool written =
        writeAll(fd.fd, bytes, 0) && ::ftruncate(fd.fd, newSize) == 0 && flushed(fd.fd);
    return fd.close() && written;
}

RewriteLock::~RewriteLock() {
    release();
}

void RewriteLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

RewriteLock::Result RewriteLock::take(const std::string& folder, Kind kind,
                                      std::chrono::steady_clock::time_point deadline,
                                      const Wait& wait) {
    release();
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) return Result::Unsupported;
    const int operation = (kind == Kind::Rewriting ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd.fd, operation) == 0) {
            fd_ = std::exchange(fd.fd, -1);
            return Result::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return Result::Unsupported;
        if (std::chrono::steady_clock::now() >= deadline) return Result::Busy;
        if (wait)
            wait(kLockRetry);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetry));
    }
}

FolderAccess probeFolder(const std::string& folder) {
    const std::string probe = folder + "/" + std::string(kProbePrefix) + randomSuffix();
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Only these say the folder refuses new files; a full disk or an I/O error says
        // nothing about what the folder allows.
        if (errno == EROFS || errno == EACCES || errno == EPERM)
            return FolderAccess::RefusesNewFiles;
        return FolderAccess::Unknown;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return FolderAccess::TakesNewFiles;
}

bool isLeftoverName(std::string_view name, std::string_view fileName) {
    if (name.size() < kSuffixLength || !isSuffix(name.substr(name.size() - kSuffixLength)))
        return false;
    const std::string_view head = name.substr(0, name.size() - kSuffixLength);
    if (head == kProbePrefix) return true;
    if (head.size() <= kTempMark.size() || head.substr(head.size() - kTempMark.size()) != kTempMark)
        return false;
    const std::string_view base = head.substr(0, head.size() - kTempMark.size());
    return base == fileName || base == "ZelmoraFathers.txt" || base == "ZelmoraVelk.ini";
}

void removeLeftovers(const std::string& folder, std::string_view fileName,
                     const std::string& freshFile, int minAgeSeconds) {
    struct stat fresh {};
    if (::stat(freshFile.c_str(), &fresh) != 0) return;
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isLeftoverName(entry->d_name, fileName)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st {};
        // The entry itself, never what a link leads to.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (fresh.st_mtime - st.st_mtime > minAgeSeconds) ::unlink(path.c_str());
    }
}

ProcessIdentity currentProcess() {
    ProcessIdentity me;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
    std::ifstream boot("/proc/sys/kernel/random/boot_id");
    std::getline(boot, me.machine);
    char ns[64] = {};
    const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    if (length > 0) {
        me.machine += ' ';
        me.machine.append(ns, static_cast<size_t>(length));
    }
    me.pid = ::getpid();
    return me;
}

bool processGone(int64_t pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace zelmora
