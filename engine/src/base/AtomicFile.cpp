/*
 * Replaces, moves, sets aside and deletes files so that a reader finds either the old content or
 * the new under the final name, not a half-written mix. New content goes to a temp file in the
 * same folder, is synced, and is then renamed over the target; the folder is synced last because
 * the name change lives there. Failures mostly pass through failed(), which leaves the reason both
 * in errno and in lastError. Hooks are asked before many of the real disk calls, so tests can make
 * a step fail, and durableStep() announces steps as they are reached. Temp names carry the process
 * id, which lets a later clean-up tell leftovers from writes still running.
 */
#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "zw/Log.h"

namespace zw {
namespace {

// The hook lives in a function-local static, built on first use, so it can be set or asked during
// static initialization of other units too.
std::function<bool(WriteStep)>& hook() {
    static std::function<bool(WriteStep)> h;
    return h;
}

std::function<void(const char*)>& stepHook() {
    static std::function<void(const char*)> h;
    return h;
}

std::function<int(DiskOp, const std::string&)>& diskHook() {
    static std::function<int(DiskOp, const std::string&)> h;
    return h;
}

// Success does not clear this, so it means something only after a call that has just failed.
int lastError = 0;

// Keeps `err` as the last failure and leaves it in errno; returns false.
bool failed(int err) {
    // A zero would read as "no error", so it is turned into EIO.
    lastError = err ? err : EIO;
    errno = lastError;
    return false;
}

// True (errno set) when a test asks `op` on `path` to fail.
bool injected(DiskOp op, const std::string& path) {
    const int err = injectedDiskError(op, path);
    if (err == 0) return false;
    errno = err;
    return true;
}

// The step hook is asked first and can only give EIO; the disk hook comes second and picks its own
// error number.
bool injected(WriteStep step, DiskOp op, const std::string& path) {
    if (hook() && hook()(step)) {
        errno = EIO;
        return true;
    }
    return injected(op, path);
}

// "save/a.db" gives "save", "a.db" gives "." and "/a.db" gives "/", so the result can always be
// opened as a folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on at p + 4 with 6
// left. A signal that interrupts the call is no failure and the call is repeated.
bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Syncing a file does not make its name durable; creations, renames and removals need this sync of
// the folder that holds them.
bool syncFolder(const std::string& folder) {
    if (injected(WriteStep::SyncFolder, DiskOp::Sync, folder)) return failed(errno);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    if (::fsync(fd) != 0) {
        // Saved first, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        return failed(err);
    }
    ::close(fd);
    return true;
}

// Keeping the target's folder keeps the later rename within one file system. The first call of
// process 812 for "a.db" gives "a.db.tmp-812-0"; isAtomicTempName() parses this shape, so change
// both together.
std::string tempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// `err` comes by value since log() and unlink() may change errno. An empty `temp` means there is
// nothing to delete.
bool failWith(const char* what, const std::string& path, const std::string& temp, int err) {
    log("file: cannot write %s (%s: %s)", path.c_str(), what, std::strerror(err));
    if (!temp.empty()) ::unlink(temp.c_str());
    return failed(err);
}

// What a non-regular file is, for the log line.
const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// True when `path` is absent or a regular file; otherwise logs why it is not replaced.
bool replaceable(const std::string& path, bool& exists) {
    // lstat() looks at a symbolic link itself, so a link is refused here instead of being judged
    // by its target.
    struct stat st {};
    exists = false;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        const int err = errno;
        log("file: cannot write %s (%s)", path.c_str(), std::strerror(err));
        return failed(err);
    }
    if (!S_ISREG(st.st_mode)) {
        log("file: refusing to replace %s: it is %s, not a regular file", path.c_str(), kindOf(st.st_mode));
        // EISDIR stands for every refused kind; only the log line tells them apart.
        return failed(EISDIR);
    }
    exists = true;
    return true;
}

// The bytes of a regular file; false when it cannot be read.
bool readAll(const std::string& path, std::vector<char>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    char buf[8192];
    ssize_t n = 0;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// A second name for `path` at `to` (which must not exist): a hard link, or a
// synced copy where the file system has none. False with errno set.
bool linkOrCopy(const std::string& path, const std::string& to) {
    durableStep("link");
    if (injected(DiskOp::Open, to)) return false;
    if (::link(path.c_str(), to.c_str()) == 0) return true;
    // These errors mean that a link cannot be made here, so a copy is tried. Others, such as
    // EEXIST, go back to the caller; setFileAside() relies on that to try the next number.
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK && errno != ENOSYS) return false;
    std::vector<char> bytes;
    if (!readAll(path, bytes)) return false;
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(to.c_str());
        errno = err;
    }
    return ok;
}

// Makes the current `path` its own backup (path + ".bak"). A backup that cannot
// be kept is logged; the write goes on without it.
void keepBackupOf(const std::string& path) {
    const std::string bak = path + ".bak";
    bool bakExists = false;
    if (!replaceable(bak, bakExists)) return;
    // link() cannot replace an existing name, so the link is made under a temp name and renamed
    // over the old backup, which stays in place until then.
    const std::string temp = tempNameFor(bak);
    if (!linkOrCopy(path, temp)) {
        log("file: no backup of %s kept (%s)", path.c_str(), std::strerror(errno));
        return;
    }
    durableStep("rename");
    if (::rename(temp.c_str(), bak.c_str()) != 0) {
        log("file: no backup of %s kept (%s)", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
    }
}

}  // namespace

// False does not prove that the old content is still there: when only the folder sync fails, the
// new content already has the final name.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, bool keepBackup) {
    bool exists = false;
    if (!replaceable(path, exists)) return false;
    const std::string temp = tempNameFor(path);
    durableStep("create");
    int fd = injected(WriteStep::Open, DiskOp::Open, temp)
                 ? -1
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failWith("open", path, {}, errno);

    if (injected(WriteStep::Write, DiskOp::Write, temp) || !writeAll(fd, static_cast<const char*>(data), size)) {
        int err = errno;
        ::close(fd);
        return failWith("write", path, temp, err);
    }
    // Must come before the rename; otherwise a power cut could leave the final name on content
    // that never reached the disk.
    if (injected(WriteStep::Sync, DiskOp::Sync, temp) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return failWith("sync", path, temp, err);
    }
    if (::close(fd) != 0) return failWith("close", path, temp, errno);
    // Done only once the new content is complete, so a failed write leaves the earlier backup
    // alone. `path` keeps its name throughout, and the backup link keeps the old bytes alive after
    // the rename.
    if (keepBackup && exists) keepBackupOf(path);
    durableStep("rename");
    if (injected(WriteStep::Rename, DiskOp::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0)
        return failWith("rename", path, temp, errno);
    // The new content is in place; only the rename's durability is at stake here.
    if (!syncFolder(folderOf(path))) return failWith("sync of the folder", path, {}, errno);
    return true;
}

// There is no copying fallback: a move between file systems fails with EXDEV. The moved file's own
// bytes are not synced here, only the folder of `to`.
bool moveFileDurably(const std::string& from, const std::string& to, bool keepBackup) {
    bool exists = false;
    if (!replaceable(to, exists)) return false;
    if (keepBackup && exists) keepBackupOf(to);
    durableStep("rename");
    if (injected(DiskOp::Rename, to) || ::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        log("file: cannot move %s to %s (%s)", from.c_str(), to.c_str(), std::strerror(err));
        return failed(err);
    }
    if (!syncFolder(folderOf(to))) {
        const int err = errno;
        log("file: cannot sync the folder of %s (%s)", to.c_str(), std::strerror(err));
        return failed(err);
    }
    return true;
}

// A file that is already absent counts as a failure (ENOENT).
bool removeFileDurably(const std::string& path) {
    durableStep("remove");
    if (injected(DiskOp::Unlink, path) || ::unlink(path.c_str()) != 0) {
        const int err = errno;
        log("file: cannot remove %s (%s)", path.c_str(), std::strerror(err));
        return failed(err);
    }
    if (!syncFolder(folderOf(path))) {
        const int err = errno;
        log("file: cannot sync the folder of %s (%s)", path.c_str(), std::strerror(err));
        return failed(err);
    }
    return true;
}

// Takes the first free number from 1 to 9999: with tag "old", "a.db" becomes "a.db.old-1", or
// "a.db.old-2" when the first is taken. Returns the new name, or an empty string on failure.
std::string setFileAside(const std::string& path, const std::string& tag, bool keepOriginal) {
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + "." + tag + "-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0 || errno != ENOENT) continue;
        bool done = linkOrCopy(path, aside);
        // The name was taken between the check and the link, so the next number is tried.
        if (!done && errno == EEXIST) continue;
        if (done && !keepOriginal) {
            durableStep("remove");
            done = !injected(DiskOp::Unlink, path) && ::unlink(path.c_str()) == 0;
        } else if (!done && !keepOriginal) {
            // Neither link nor copy worked. A plain rename still can, but it takes the original
            // name away, so it is tried only when the original need not stay.
            durableStep("rename");
            done = !injected(DiskOp::Rename, aside) && ::rename(path.c_str(), aside.c_str()) == 0;
        }
        if (!done || !syncFolder(folderOf(path))) break;
        return aside;
    }
    const int err = errno;
    log("file: cannot set %s aside (%s)", path.c_str(), std::strerror(err));
    failed(err);
    return {};
}

// Two 32-bit draws make one 64-bit number, printed in decimal so that isAtomicTempName() accepts
// the name as well.
std::string stagingNameFor(const std::string& path) {
    static std::random_device device;
    const uint64_t n = (static_cast<uint64_t>(device()) << 32) | device();
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

// For "a.db.tmp-812-3" the mark is at 4, the owner is 812 and the counter "3". A name that starts
// with the mark is refused, as no target name precedes it. The counter is checked digit by digit,
// not converted, so 20-digit staging numbers pass.
bool isAtomicTempName(const std::string& name, long* pid) {
    auto at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    const char* p = name.c_str() + at + 5;
    char* end = nullptr;
    errno = 0;
    long owner = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || errno != 0 || owner <= 0) return false;
    const char* counter = end + 1;
    if (*counter == '\0') return false;
    for (const char* c = counter; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    if (pid) *pid = owner;
    return true;
}

// Files bearing this process's own id count as leftovers too, so call it while no write of this
// process is under way. Names are gathered first and deleted after closedir(), so the folder does
// not change while it is being read.
int removeLeftoverTempFiles(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    std::vector<std::string> leftovers;
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        const std::string name = e->d_name;
        if (!isAtomicTempName(name, &pid)) continue;
        // A temp file of another process that still runs may be a write in flight.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) == 0) continue;
        const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) leftovers.push_back(path);
    }
    ::closedir(d);
    int removed = 0;
    for (const std::string& path : leftovers) {
        durableStep("remove");
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    if (removed > 0) {
        syncFolder(folder);
        log("file: removed %d leftover temp file(s) of interrupted writes in %s", removed, folder.c_str());
    }
    return removed;
}

// Really writes and syncs a byte, since a full disk may still let a file be created. A probe cut
// short leaves a name that removeLeftoverTempFiles() recognizes. `why` is set only on failure.
bool probeWritableFolder(const std::string& folder, std::string& why) {
    const std::string probe = tempNameFor((folder.empty() || folder.back() == '/' ? folder : folder + "/") +
                                          ".write-probe");
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, "z", 1) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) why = std::strerror(err);
    return ok;
}

int lastDiskError() { return lastError; }

void setWriteFailureHook(std::function<bool(WriteStep)> h) { hook() = std::move(h); }

void setDiskFailureHook(std::function<int(DiskOp, const std::string&)> h) { diskHook() = std::move(h); }

// Zero means go ahead with the real call; any other value is the errno to report.
int injectedDiskError(DiskOp op, const std::string& path) { return diskHook() ? diskHook()(op, path) : 0; }

void setDurableStepHook(std::function<void(const char*)> h) { stepHook() = std::move(h); }

void durableStep(const char* step) {
    if (stepHook()) stepHook()(step);
}

}  // namespace zw
