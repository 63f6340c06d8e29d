// The failing disk of killcheck --fail: a small library preloaded into the
// program (LD_PRELOAD) that stands between it (SQLite included) and the C
// library for the calls that change files, and fails one of them on purpose.
// Only paths inside ZWOOP_FAIL_DIR count (a descriptor counts when it was opened
// on such a path); everything else passes straight through. Driven by the
// environment:
//   ZWOOP_FAIL_DIR          the save folder (absolute)
//   ZWOOP_FAIL_OP           open, write, fsync, rename or unlink: the kind to fail
//   ZWOOP_FAIL_AT           the k-th call of that kind (from 1) fails...
//   ZWOOP_FAIL_ERRNO        ...with EIO (the default) or ENOSPC
//   ZWOOP_FAIL_KILL_AFTER   n > 0: SIGKILL the process at the n-th counted call after it
//   ZWOOP_FAIL_REPORT       a file: "failed KIND K ERRNO PATH" when the call fails,
//                           and the calls counted per kind at a normal exit
// Kinds: open (open, open64, openat, openat64, creat), write (write, pwrite,
// pwrite64, writev), fsync (fsync, fdatasync), rename (rename, renameat, link),
// unlink (unlink, unlinkat, remove).
#undef _FORTIFY_SOURCE
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>

namespace {

enum Kind { kOpen, kWrite, kSync, kRename, kUnlink, kKinds };
const char* const kKindNames[kKinds] = {"open", "write", "fsync", "rename", "unlink"};

constexpr int kMaxFd = 65536;
std::atomic<bool> g_inside[kMaxFd];  // descriptors opened on a path in the folder
std::atomic<long> g_count[kKinds];
std::atomic<long> g_afterFailure{-1};  // counted calls since the failure; -1 before it

struct Config {
    bool ready = false;
    char dir[4096] = {};
    std::size_t dirLength = 0;
    int failKind = -1;
    long failAt = 0;
    int failErrno = EIO;
    long killAfter = 0;
    int report = -1;
};
Config g_config;

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void writeReport(const char* text) {
    if (g_config.report < 0) return;
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (realWrite) (void)realWrite(g_config.report, text, strlen(text));
}

__attribute__((constructor)) void setUp() {
    const char* dir = getenv("ZWOOP_FAIL_DIR");
    if (!dir || !*dir || strlen(dir) >= sizeof g_config.dir - 1) return;
    strcpy(g_config.dir, dir);
    g_config.dirLength = strlen(g_config.dir);
    while (g_config.dirLength > 1 && g_config.dir[g_config.dirLength - 1] == '/')
        g_config.dir[--g_config.dirLength] = 0;
    if (const char* op = getenv("ZWOOP_FAIL_OP"))
        for (int k = 0; k < kKinds; ++k)
            if (strcmp(op, kKindNames[k]) == 0) g_config.failKind = k;
    if (const char* at = getenv("ZWOOP_FAIL_AT")) g_config.failAt = atol(at);
    if (const char* e = getenv("ZWOOP_FAIL_ERRNO")) g_config.failErrno = strcmp(e, "ENOSPC") == 0 ? ENOSPC : EIO;
    if (const char* after = getenv("ZWOOP_FAIL_KILL_AFTER")) g_config.killAfter = atol(after);
    if (const char* report = getenv("ZWOOP_FAIL_REPORT")) {
        static auto realOpen = real<OpenFn>("open");
        if (realOpen) g_config.report = realOpen(report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    g_config.ready = true;
}

__attribute__((destructor)) void tearDown() {
    if (!g_config.ready) return;
    char line[256];
    snprintf(line, sizeof line, "counts open=%ld write=%ld fsync=%ld rename=%ld unlink=%ld\n", g_count[kOpen].load(),
             g_count[kWrite].load(), g_count[kSync].load(), g_count[kRename].load(), g_count[kUnlink].load());
    writeReport(line);
}

bool insideFolder(int dirfd, const char* path) {
    if (!g_config.ready || !path) return false;
    char full[8192];
    if (path[0] != '/') {
        // Relative to the working folder (or an open folder's own path).
        char base[4096];
        ssize_t n = -1;
        if (dirfd == AT_FDCWD || dirfd < 0) {
            if (!getcwd(base, sizeof base)) return false;
            n = static_cast<ssize_t>(strlen(base));
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            n = readlink(link, base, sizeof base - 1);
            if (n < 0) return false;
            base[n] = 0;
        }
        snprintf(full, sizeof full, "%s/%s", base, path);
        path = full;
    }
    if (strncmp(path, g_config.dir, g_config.dirLength) != 0) return false;
    const char next = path[g_config.dirLength];
    return next == 0 || next == '/';
}

bool insideFd(int fd) { return g_config.ready && fd >= 0 && fd < kMaxFd && g_inside[fd].load(); }

void noteFd(int fd, bool inside) {
    if (fd >= 0 && fd < kMaxFd) g_inside[fd].store(inside);
}

// Counts a call of `kind` on the folder; true when this one is to fail (errno set).
bool shouldFail(Kind kind, const char* path) {
    const long n = ++g_count[kind];
    if (g_afterFailure.load() >= 0) {
        const long after = ++g_afterFailure;
        if (g_config.killAfter > 0 && after >= g_config.killAfter) {
            writeReport("killed\n");
            kill(getpid(), SIGKILL);
        }
        return false;
    }
    if (kind != g_config.failKind || n != g_config.failAt) return false;
    g_afterFailure.store(0);
    char line[8400];
    snprintf(line, sizeof line, "failed %s %ld %s %s\n", kKindNames[kind], n,
             g_config.failErrno == ENOSPC ? "ENOSPC" : "EIO", path ? path : "(a file of the folder)");
    writeReport(line);
    errno = g_config.failErrno;
    return true;
}

int openMode(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

int counted(int fd, bool inside) {
    if (fd >= 0) noteFd(fd, inside);
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    static auto realOpen = real<OpenFn>("open");
    const bool inside = insideFolder(AT_FDCWD, path);
    if (inside && shouldFail(kOpen, path)) return -1;
    return counted(realOpen(path, flags, mode), inside);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    static auto realOpen64 = real<OpenFn>("open64");
    const bool inside = insideFolder(AT_FDCWD, path);
    if (inside && shouldFail(kOpen, path)) return -1;
    return counted(realOpen64(path, flags, mode), inside);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    static auto realOpenat = real<OpenAtFn>("openat");
    const bool inside = insideFolder(dirfd, path);
    if (inside && shouldFail(kOpen, path)) return -1;
    return counted(realOpenat(dirfd, path, flags, mode), inside);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    static auto realOpenat64 = real<OpenAtFn>("openat64");
    const bool inside = insideFolder(dirfd, path);
    if (inside && shouldFail(kOpen, path)) return -1;
    return counted(realOpenat64(dirfd, path, flags, mode), inside);
}

int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

int close(int fd) {
    noteFd(fd, false);
    static auto realClose = real<int (*)(int)>("close");
    return realClose(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (insideFd(fd) && shouldFail(kWrite, nullptr)) return -1;
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    return realWrite(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    if (insideFd(fd) && shouldFail(kWrite, nullptr)) return -1;
    static auto realPwrite = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return realPwrite(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    if (insideFd(fd) && shouldFail(kWrite, nullptr)) return -1;
    static auto realPwrite64 = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return realPwrite64(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (insideFd(fd) && shouldFail(kWrite, nullptr)) return -1;
    static auto realWritev = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return realWritev(fd, parts, count);
}

int fsync(int fd) {
    if (insideFd(fd) && shouldFail(kSync, nullptr)) return -1;
    static auto realFsync = real<int (*)(int)>("fsync");
    return realFsync(fd);
}

int fdatasync(int fd) {
    if (insideFd(fd) && shouldFail(kSync, nullptr)) return -1;
    static auto realFdatasync = real<int (*)(int)>("fdatasync");
    return realFdatasync(fd);
}

int rename(const char* from, const char* to) {
    if ((insideFolder(AT_FDCWD, from) || insideFolder(AT_FDCWD, to)) && shouldFail(kRename, to)) return -1;
    static auto realRename = real<int (*)(const char*, const char*)>("rename");
    return realRename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if ((insideFolder(fromDir, from) || insideFolder(toDir, to)) && shouldFail(kRename, to)) return -1;
    static auto realRenameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    return realRenameat(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    if (insideFolder(AT_FDCWD, to) && shouldFail(kRename, to)) return -1;
    static auto realLink = real<int (*)(const char*, const char*)>("link");
    return realLink(from, to);
}

int unlink(const char* path) {
    if (insideFolder(AT_FDCWD, path) && shouldFail(kUnlink, path)) return -1;
    static auto realUnlink = real<int (*)(const char*)>("unlink");
    return realUnlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    if (insideFolder(dirfd, path) && shouldFail(kUnlink, path)) return -1;
    static auto realUnlinkat = real<int (*)(int, const char*, int)>("unlinkat");
    return realUnlinkat(dirfd, path, flags);
}

int remove(const char* path) {
    if (insideFolder(AT_FDCWD, path) && shouldFail(kUnlink, path)) return -1;
    static auto realRemove = real<int (*)(const char*)>("remove");
    return realRemove(path);
}

}  // extern "C"
