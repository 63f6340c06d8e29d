/*
 * Takes an exclusive flock on a file and keeps its descriptor and path in one pair of globals, so
 * the lock lasts until it is released, replaced or the process ends.
 */
#include "base/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zw {
namespace {

int gLockFd = -1;
std::string gLockPath;

}  // namespace

FolderLockResult lockFolderFile(const std::string& folder, const std::string& name, std::string& why) {
    const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
    if (gLockFd >= 0 && gLockPath == path) return FolderLockResult::Held;
    // There is room for one lock: asking for another path drops the old one first, even if the new
    // one then fails.
    unlockFolderFile();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return FolderLockResult::Failed;
    }
    // flock belongs to the open file, so a second copy (or a second open here) is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close(), which may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return FolderLockResult::InUse;
        why = std::strerror(err);
        return FolderLockResult::Failed;
    }
    gLockFd = fd;
    gLockPath = path;
    return FolderLockResult::Held;
}

void unlockFolderFile() {
    if (gLockFd >= 0) ::close(gLockFd);
    gLockFd = -1;
    gLockPath.clear();
}

}  // namespace zw
