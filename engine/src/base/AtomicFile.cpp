#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zw/Log.h"

namespace zw {
namespace {

std::function<bool(WriteStep)>& hook() {
    static std::function<bool(WriteStep)> h;
    return h;
}

bool injected(WriteStep step) {
    if (hook() && hook()(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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

bool syncFolder(const std::string& folder) {
    if (injected(WriteStep::SyncFolder)) return false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string tempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool failWith(const char* what, const std::string& path, const std::string& temp, int err) {
    log("file: cannot write %s (%s: %s)", path.c_str(), what, std::strerror(err));
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::string temp = tempNameFor(path);
    int fd = injected(WriteStep::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failWith("open", path, {}, errno);

    if (injected(WriteStep::Write) || !writeAll(fd, static_cast<const char*>(data), size)) {
        int err = errno;
        ::close(fd);
        return failWith("write", path, temp, err);
    }
    if (injected(WriteStep::Sync) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return failWith("sync", path, temp, err);
    }
    if (::close(fd) != 0) return failWith("close", path, temp, errno);
    if (injected(WriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)
        return failWith("rename", path, temp, errno);
    // The new content is in place; only the rename's durability is at stake here.
    if (!syncFolder(folderOf(path))) return failWith("sync of the folder", path, {}, errno);
    return true;
}

bool removeFileDurably(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        log("file: cannot remove %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

void setWriteFailureHook(std::function<bool(WriteStep)> h) { hook() = std::move(h); }

}  // namespace zw
