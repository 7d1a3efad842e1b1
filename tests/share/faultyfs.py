#!/usr/bin/python3
"""A passthrough FUSE file system over a backing folder that fails and lies on purpose.

    faultyfs.py [--control FILE] [--log FILE] [--direct-io] [--fault 'KIND PATTERN [k=v...]']...
                BACKING MOUNTPOINT

Runs in the foreground until it is unmounted (fusermount3 -u MOUNTPOINT) or stopped.

The faults come from --fault options and, when --control is given, from that file, one fault a
line (# starts a comment). The file is read again whenever it changes, so a test arms and clears
faults while the file system stays mounted; an empty or missing file means no faults beyond the
--fault options. Each fault is
    KIND PATTERN [after=N] [times=N] [seconds=S] [size=N]
PATTERN is a shell pattern for the last part of a path (fnmatch: "ZelmoraFathers.txt.tmp-*",
"owner", "beat-*", "*"); a rename matches when its source or its target does. Of the matching
calls the fault hits those after the first `after` (0) and then `times` of them (all); each
fault counts its calls from the moment its line was read.

KIND is one of
    fsync-eio        fsync answers EIO
    flush-eio        flush (the close of a descriptor) answers EIO, after passing it on
    rename-eio       rename answers EIO and does nothing
    rename-done-eio  rename is carried out, then answered with EIO
    rename-noop      rename answers 0 and does nothing
    rename-hold      rename waits `seconds` (10), then is carried out
    rename-unsynced  rename answers EIO unless its source was fsynced after its last write
    write-drop       write answers that it wrote everything but writes nothing; the file grows
                     to the size it would have had (zeros where nothing was there before)
    write-zero       write answers 0 bytes written
    write-enospc     write answers ENOSPC
    mkdir-always     mkdir answers 0 when the folder exists already, as a client does that
                     passes a plain create on for an exclusive one: a matching folder that
                     another mount made is not there for this one (lookups answer ENOENT) until
                     this one asks to make it, and that mkdir answers 0
    grow             getattr reports `size` (10) bytes at most, and reads go on past the end
                     of the file with more bytes, without end (a file that grows while read)

Each fault that hits is logged as a line "KIND OP PATH" to --log (for a rename-hold: "KIND
rename PATH" when the wait begins, "KIND done PATH" when the rename is carried out), flushed at
once, so that a test can wait for it.

--direct-io opens every file with direct I/O: reads and writes go to this file system and not
to the kernel's page cache, and reads past the size the file system reports are passed on.
"""

import argparse
import errno
import fnmatch
import os
import stat
import sys
import threading
import time

import fusepy
from fusepy import FUSE, FuseOSError, Operations

KINDS = {
    "fsync-eio", "flush-eio", "rename-eio", "rename-done-eio", "rename-noop", "rename-hold",
    "rename-unsynced", "write-drop", "write-zero", "write-enospc", "mkdir-always", "grow",
}


class Fault:
    def __init__(self, line):
        words = line.split()
        if len(words) < 2 or words[0] not in KINDS:
            raise ValueError("not a fault: %r" % line)
        self.kind, self.pattern = words[0], words[1]
        self.after, self.times, self.seconds, self.size = 0, None, 10.0, 10
        for word in words[2:]:
            key, _, value = word.partition("=")
            if key == "after":
                self.after = int(value)
            elif key == "times":
                self.times = int(value)
            elif key == "seconds":
                self.seconds = float(value)
            elif key == "size":
                self.size = int(value)
            else:
                raise ValueError("unknown setting %r in %r" % (word, line))
        self.calls = 0

    def matches(self, *paths):
        return any(fnmatch.fnmatchcase(os.path.basename(p), self.pattern) for p in paths if p)

    def hit(self):
        """Counts one matching call; whether the fault hits it."""
        self.calls += 1
        if self.calls <= self.after:
            return False
        return self.times is None or self.calls <= self.after + self.times


def parse_faults(lines):
    faults = []
    for line in lines:
        line = line.split("#", 1)[0].strip()
        if line:
            faults.append(Fault(line))
    return faults


class FaultyFS(Operations):
    use_ns = True

    def __init__(self, backing, fixed, control, log, direct_io):
        self.backing = os.path.realpath(backing)
        self.fixed = fixed
        self.control = control
        self.control_seen = None
        self.from_control = []
        self.log_file = open(log, "a", buffering=1) if log else None
        self.direct_io = direct_io
        self.mutex = threading.Lock()
        # Backing paths written since their last fsync.
        self.unsynced = set()
        # The folders (device, inode) that this mount made or asked to make.
        self.made = set()

    # --- faults ---------------------------------------------------------------------------
    def _reload(self):
        if not self.control:
            return
        try:
            st = os.stat(self.control)
            seen = (st.st_mtime_ns, st.st_size, st.st_ino)
        except FileNotFoundError:
            seen = None
        if seen == self.control_seen:
            return
        self.control_seen = seen
        try:
            with open(self.control) as f:
                self.from_control = parse_faults(f)
        except FileNotFoundError:
            self.from_control = []
        except ValueError as e:
            print("faultyfs: %s" % e, file=sys.stderr, flush=True)
            self.from_control = []

    def armed(self, kind, path):
        """Whether a fault of this kind for the path has calls left to hit, without counting."""
        with self.mutex:
            self._reload()
            return any(f.kind == kind and f.matches(path) and
                       (f.times is None or f.calls < f.after + f.times)
                       for f in self.fixed + self.from_control)

    def fault(self, kind, op, *paths):
        """The fault of this kind that hits this call, or None."""
        with self.mutex:
            self._reload()
            for f in self.fixed + self.from_control:
                if f.kind == kind and f.matches(*paths) and f.hit():
                    self.log(kind, op, paths[0])
                    return f
        return None

    def log(self, kind, op, path):
        if self.log_file:
            self.log_file.write("%s %s %s\n" % (kind, op, path))

    # --- passthrough ----------------------------------------------------------------------
    def real(self, path):
        return os.path.join(self.backing, path.lstrip("/"))

    @staticmethod
    def _os(call, *args):
        try:
            return call(*args)
        except OSError as e:
            raise FuseOSError(e.errno)

    def getattr(self, path, fh=None):
        st = self._os(os.lstat, self.real(path))
        if (stat.S_ISDIR(st.st_mode) and (st.st_dev, st.st_ino) not in self.made and
                self.armed("mkdir-always", path)):
            raise FuseOSError(errno.ENOENT)
        attrs = {key: getattr(st, key) for key in (
            "st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime_ns",
            "st_mtime_ns", "st_ctime_ns", "st_blocks", "st_blksize", "st_rdev")}
        attrs["st_atime"] = st.st_atime_ns
        attrs["st_mtime"] = st.st_mtime_ns
        attrs["st_ctime"] = st.st_ctime_ns
        if os.path.isfile(self.real(path)):
            f = self.fault("grow", "getattr", path)
            if f:
                attrs["st_size"] = min(st.st_size, f.size)
        return attrs

    def access(self, path, amode):
        if not os.access(self.real(path), amode, follow_symlinks=False):
            raise FuseOSError(errno.EACCES)
        return 0

    def readdir(self, path, fh):
        return [".", ".."] + self._os(os.listdir, self.real(path))

    def readlink(self, path):
        return self._os(os.readlink, self.real(path))

    def mknod(self, path, mode, dev):
        return self._os(os.mknod, self.real(path), mode, dev)

    def mkdir(self, path, mode):
        try:
            os.mkdir(self.real(path), mode)
        except FileExistsError:
            if os.path.isdir(self.real(path)) and self.fault("mkdir-always", "mkdir", path):
                self._made(path)
                return 0
            raise FuseOSError(errno.EEXIST)
        except OSError as e:
            raise FuseOSError(e.errno)
        self._made(path)
        return 0

    def _made(self, path):
        st = os.lstat(self.real(path))
        with self.mutex:
            self.made.add((st.st_dev, st.st_ino))

    def rmdir(self, path):
        return self._os(os.rmdir, self.real(path))

    def unlink(self, path):
        with self.mutex:
            self.unsynced.discard(self.real(path))
        return self._os(os.unlink, self.real(path))

    def symlink(self, target, source):
        return self._os(os.symlink, source, self.real(target))

    def link(self, target, source):
        return self._os(os.link, self.real(source), self.real(target))

    def rename(self, old, new):
        src, dst = self.real(old), self.real(new)
        if self.fault("rename-eio", "rename", old, new):
            raise FuseOSError(errno.EIO)
        if self.fault("rename-noop", "rename", old, new):
            return 0
        with self.mutex:
            dirty = src in self.unsynced
        if dirty and self.fault("rename-unsynced", "rename", old, new):
            raise FuseOSError(errno.EIO)
        hold = self.fault("rename-hold", "rename", old, new)
        if hold:
            time.sleep(hold.seconds)
        self._os(os.rename, src, dst)
        with self.mutex:
            if src in self.unsynced:
                self.unsynced.discard(src)
                self.unsynced.add(dst)
        if hold:
            with self.mutex:
                self.log("rename-hold", "done", old)
        if self.fault("rename-done-eio", "rename", old, new):
            raise FuseOSError(errno.EIO)
        return 0

    def chmod(self, path, mode):
        return self._os(os.chmod, self.real(path), mode)

    def chown(self, path, uid, gid):
        return self._os(os.lchown, self.real(path), uid, gid)

    def truncate(self, path, length, fh=None):
        if fh is not None and getattr(fh, "fh", 0):
            self._os(os.ftruncate, fh.fh, length)
        else:
            self._os(os.truncate, self.real(path), length)
        with self.mutex:
            self.unsynced.add(self.real(path))
        return 0

    def utimens(self, path, times=None):
        if times is None:
            return self._os(os.utime, self.real(path), None, follow_symlinks=False)
        return self._os(os.utime, self.real(path), ns=times, follow_symlinks=False)

    def statfs(self, path):
        sv = self._os(os.statvfs, self.real(path))
        return {key: getattr(sv, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files",
            "f_flag", "f_frsize", "f_namemax")}

    def _opened(self, fi, fd):
        fi.fh = fd
        if self.direct_io:
            fi.direct_io = 1
        return 0

    def open(self, path, fi):
        flags = fi.flags & ~os.O_DIRECT
        return self._opened(fi, self._os(os.open, self.real(path), flags))

    def create(self, path, mode, fi):
        # The caller's O_EXCL is kept: creation is exclusive where the caller asks for it.
        flags = (fi.flags & ~os.O_DIRECT) | os.O_CREAT
        return self._opened(fi, self._os(os.open, self.real(path), flags, mode))

    def read(self, path, size, offset, fi):
        data = self._os(os.pread, fi.fh, size, offset)
        if len(data) < size and self.fault("grow", "read", path):
            data += b"x" * (size - len(data))
        return data

    def write(self, path, data, offset, fi):
        if self.fault("write-enospc", "write", path):
            raise FuseOSError(errno.ENOSPC)
        if self.fault("write-zero", "write", path):
            return 0
        with self.mutex:
            self.unsynced.add(self.real(path))
        if self.fault("write-drop", "write", path):
            size = os.fstat(fi.fh).st_size
            if offset + len(data) > size:
                self._os(os.ftruncate, fi.fh, offset + len(data))
            return len(data)
        return self._os(os.pwrite, fi.fh, data, offset)

    def flush(self, path, fi):
        # What close would tell of the backing file.
        self._os(lambda fd: os.close(os.dup(fd)), fi.fh)
        if self.fault("flush-eio", "flush", path):
            raise FuseOSError(errno.EIO)
        return 0

    def release(self, path, fi):
        return self._os(os.close, fi.fh)

    def fsync(self, path, datasync, fi):
        if self.fault("fsync-eio", "fsync", path):
            raise FuseOSError(errno.EIO)
        self._os(os.fdatasync if datasync else os.fsync, fi.fh)
        with self.mutex:
            self.unsynced.discard(self.real(path))
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("backing")
    parser.add_argument("mountpoint")
    parser.add_argument("--control", help="a file of faults, read again whenever it changes")
    parser.add_argument("--fault", action="append", default=[], help="KIND PATTERN [k=v...]")
    parser.add_argument("--log", help="where each fault that hits is logged")
    parser.add_argument("--direct-io", action="store_true")
    args = parser.parse_args()
    try:
        fixed = parse_faults(args.fault)
    except ValueError as e:
        parser.error(str(e))
    fs = FaultyFS(args.backing, fixed, args.control, args.log, args.direct_io)
    # No attribute or entry caching in the kernel: every call reaches the faults.
    FUSE(fs, args.mountpoint, raw_fi=True, foreground=True, nothreads=False,
         fsname="faultyfs", subtype="faultyfs", entry_timeout=0, attr_timeout=0,
         negative_timeout=0)


if __name__ == "__main__":
    main()
