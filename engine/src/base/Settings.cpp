// The settings store on SQLite: one row per key in settings(key, value), values
// with SQLite's own types. WAL with synchronous=NORMAL: every committed set
// survives a killed process. A group runs as one transaction opened at its first
// write and committed with synchronous=FULL, so that once commitGroup() returns
// the group survives a power cut too (files renamed after it may rely on that).
// Reads are cached per key after the first one. SQLite's file I/O goes through a
// thin VFS of ours that tests can make fail; copies of the store are made and
// read in memory (online backup, serialize), so they leave no journal behind.
#include "zw/Settings.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/AtomicFile.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Value.h"

namespace fs = std::filesystem;

namespace zw {
namespace {

constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kVfsName = "zw";

// ---- the store's file I/O ----------------------------------------------------
// SQLite reaches its files through this thin layer, which hands every call to
// the system's own; tests can make any write, sync, open or removal fail here
// (setDiskFailureHook), as they can for the game's own files.

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, allocated right after this one
    const char* path;    // SQLite keeps the name valid until xClose
};

sqlite3_vfs* realVfs() { return static_cast<sqlite3_vfs*>(sqlite3_vfs_find(kVfsName)->pAppData); }

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// The errno of the last injected failure, for SQLite's question about it.
int gInjectedErrno = 0;

// SQLite's code for an injected failure of `op` on the file, SQLITE_OK when none.
int injectedCode(DiskOp op, const char* path, int code) {
    const int err = path ? injectedDiskError(op, path) : 0;
    if (err == 0) return SQLITE_OK;
    errno = err;
    gInjectedErrno = err;
    if (op == DiskOp::Write && (err == ENOSPC || err == EDQUOT)) return SQLITE_FULL;
    return code;
}

int shimClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int shimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int shimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (int rc = injectedCode(DiskOp::Write, reinterpret_cast<ShimFile*>(f)->path, SQLITE_IOERR_WRITE)) return rc;
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = injectedCode(DiskOp::Write, reinterpret_cast<ShimFile*>(f)->path, SQLITE_IOERR_TRUNCATE)) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (int rc = injectedCode(DiskOp::Sync, reinterpret_cast<ShimFile*>(f)->path, SQLITE_IOERR_FSYNC)) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int shimCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int shimFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

const sqlite3_io_methods kShimMethods = {
    3,                                                            // with shared memory and memory maps
    shimClose,   shimRead,    shimWrite,         shimTruncate,    shimSync,       shimFileSize, shimLock,
    shimUnlock,  shimCheckReserved, shimFileControl, shimSectorSize, shimDevice, shimShmMap,   shimShmLock,
    shimShmBarrier, shimShmUnmap, shimFetch, shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* shim = reinterpret_cast<ShimFile*>(f);
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    shim->path = name;
    if (int rc = injectedCode(DiskOp::Open, name, SQLITE_CANTOPEN)) return rc;
    const int rc = realVfs()->xOpen(realVfs(), name, shim->real, flags, outFlags);
    // Once the system's file is open, xClose must be reachable even on failure.
    if (shim->real->pMethods) shim->base.pMethods = &kShimMethods;
    return rc;
}
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (int rc = injectedCode(DiskOp::Unlink, name, SQLITE_IOERR_DELETE)) return rc;
    return realVfs()->xDelete(realVfs(), name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return realVfs()->xDlOpen(realVfs(), name); }
void shimDlError(sqlite3_vfs*, int n, char* out) { realVfs()->xDlError(realVfs(), n, out); }
void (*shimDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return realVfs()->xDlSym(realVfs(), h, sym); }
void shimDlClose(sqlite3_vfs*, void* h) { realVfs()->xDlClose(realVfs(), h); }
int shimRandomness(sqlite3_vfs*, int n, char* out) { return realVfs()->xRandomness(realVfs(), n, out); }
int shimSleep(sqlite3_vfs*, int us) { return realVfs()->xSleep(realVfs(), us); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return realVfs()->xCurrentTime(realVfs(), out); }
int shimGetLastError(sqlite3_vfs*, int n, char* out) {
    if (gInjectedErrno) return gInjectedErrno;
    return realVfs()->xGetLastError(realVfs(), n, out);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

// Registers the layer once; false (and the system's own VFS is used) when it cannot be.
const char* vfsName() {
    static const bool registered = [] {
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system || system->iVersion < 2) return false;
        static sqlite3_vfs shim{};
        shim.iVersion = 2;
        shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + system->szOsFile;
        shim.mxPathname = system->mxPathname;
        shim.zName = kVfsName;
        shim.pAppData = system;
        shim.xOpen = shimOpen;
        shim.xDelete = shimDelete;
        shim.xAccess = shimAccess;
        shim.xFullPathname = shimFullPathname;
        shim.xDlOpen = shimDlOpen;
        shim.xDlError = shimDlError;
        shim.xDlSym = shimDlSym;
        shim.xDlClose = shimDlClose;
        shim.xRandomness = shimRandomness;
        shim.xSleep = shimSleep;
        shim.xCurrentTime = shimCurrentTime;
        shim.xGetLastError = shimGetLastError;
        shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
        return sqlite3_vfs_register(&shim, 0) == SQLITE_OK;
    }();
    return registered ? kVfsName : nullptr;
}

// A failed write's reason for the player, from SQLite's code and the system's errno.
std::string reasonFor(sqlite3* db, int rc) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_FULL) return FileUtils::describeWriteError(ENOSPC);
    if (primary == SQLITE_READONLY) return "the file cannot be written (it is read-only)";
    int err = db ? sqlite3_system_errno(db) : 0;
    if (err == 0) err = gInjectedErrno;  // SQLite does not ask for every code
    gInjectedErrno = 0;
    if (err != 0) return FileUtils::describeWriteError(err);
    return std::string("the file cannot be written (") + sqlite3_errstr(rc) + ")";
}

// Copies are plain database files: rollback mode in their header, since an
// in-memory database cannot read one marked for WAL (the store turns WAL on
// again when it opens one).
void markRollbackMode(std::string& bytes) {
    if (bytes.size() > 19) bytes[18] = bytes[19] = 1;
}

// `bytes` deserialized into a fresh in-memory database (a writable copy of
// them); nullptr with the reason in `why`.
sqlite3* openBytes(std::string bytes, std::string& why) {
    markRollbackMode(bytes);
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = mem ? sqlite3_errmsg(mem) : "out of memory";
        sqlite3_close(mem);
        return nullptr;
    }
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
    if (!buf) {
        why = "out of memory";
        sqlite3_close(mem);
        return nullptr;
    }
    std::memcpy(buf, bytes.data(), bytes.size());
    const int rc = sqlite3_deserialize(mem, "main", buf, static_cast<sqlite3_int64>(bytes.size()),
                                       static_cast<sqlite3_int64>(bytes.size() + 1),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(mem);
        sqlite3_close(mem);
        return nullptr;
    }
    return mem;
}

std::optional<std::string> serialized(sqlite3* mem, std::string& why) {
    sqlite3_int64 size = 0;
    unsigned char* p = sqlite3_serialize(mem, "main", &size, 0);
    if (!p) {
        why = "the copy could not be written out";
        return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size));
    sqlite3_free(p);
    markRollbackMode(bytes);
    return bytes;
}

// Runs `sql` on `db`; false with SQLite's words in `why`.
bool run(sqlite3* db, const char* sql, std::string& why) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
}

// The first column of the first row of `sql`, as text; nullopt on an error.
std::optional<std::string> firstText(sqlite3* db, const char* sql, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else if (rc == SQLITE_DONE) {
        out = "";
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return out;
}

enum class OpenResult { Ok, Damaged, Failed };

bool isDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Moves a damaged store (and its journal files) to "<path>.corrupt-<n>" with
// the first free n; returns the new name, empty when it could not be moved.
std::string setAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string from = path + suffix;
            if (fs::exists(from, ec)) std::rename(from.c_str(), (aside + suffix).c_str());
        }
        return aside;
    }
    return {};
}

}  // namespace

struct Settings::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    bool attempted = false;   // an open was tried (successful or not) since the last close
    bool lazy = false;        // opened on first use, in the writable folder of that moment
    std::string lazyFolder;
    std::string openError;
    int groupDepth = 0;
    bool inTransaction = false;  // the group's BEGIN has run
    bool groupDoomed = false;    // a write of the group failed or a rollback was asked for
    bool frozen = false;         // nothing more is written until close
    Failure lastFailure;
    // A key maps to nullopt when it is known to be absent.
    std::unordered_map<std::string, std::optional<Value>> cache;

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs one statement to completion; for a first-row check, `firstRow` gets column 0.
    int exec(const char* sql, std::string* firstRow = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        bool first = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (first && firstRow) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                *firstRow = t ? reinterpret_cast<const char*>(t) : "";
            }
            first = false;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenResult fail(int rc, std::string& why) {
        why = error();
        closeDb();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    OpenResult tryOpen(const std::string& file, std::string& why) {
        std::error_code ec;
        const bool existed = fs::exists(file, ec);
        const auto bytes = existed ? fs::file_size(file, ec) : 0;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName());
        if (rc != SQLITE_OK) return fail(rc, why);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        std::string mode, check, tables;
        if ((rc = exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, why);
        if (mode != "wal") log("settings: %s runs in journal mode '%s', not WAL", file.c_str(), mode.c_str());
        if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, why);
        if ((rc = exec("SELECT count(*) FROM sqlite_master WHERE name = 'settings'", &tables)) != SQLITE_OK)
            return fail(rc, why);
        if (existed && tables == "0") {
            // Nothing of ours was in it: say so, since every stored value reads as unset.
            if (bytes == 0)
                log("settings: %s was empty (0 bytes); starting a fresh store", file.c_str());
            else
                log("settings: %s held no settings table; starting a fresh store", file.c_str());
        }
        if ((rc = exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)")) != SQLITE_OK)
            return fail(rc, why);
        if ((rc = exec("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, why);
        if (check != "ok") {
            why = "integrity check: " + check;
            closeDb();
            return OpenResult::Damaged;
        }
        // A table of another shape is as unusable as a damaged one.
        if ((rc = exec("SELECT count(key), count(value) FROM settings")) != SQLITE_OK) {
            why = error();
            closeDb();
            return (rc & 0xFF) == SQLITE_ERROR || isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        if ((rc = prepare()) != SQLITE_OK) return fail(rc, why);
        return OpenResult::Ok;
    }

    int prepare() {
        int rc = sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1", -1,
                                    SQLITE_PREPARE_PERSISTENT, &select, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db,
                                    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                    &remove, nullptr);
        return rc;
    }

    void closeDb() {
        if (inTransaction && db) exec("ROLLBACK");
        inTransaction = false;
        groupDepth = 0;
        groupDoomed = false;
        for (sqlite3_stmt** st : {&select, &upsert, &remove}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        // A frozen store's files stay as they are: no checkpoint, the log kept.
        if (db && frozen) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (db) sqlite3_close(db);
        db = nullptr;
        frozen = false;
    }

    // Keeps the reason of a failed write (SQLite's code `rc`) for getLastFailure().
    void noteFailure(int rc, bool possiblyStored) {
        lastFailure.reason = reasonFor(db, rc);
        lastFailure.possiblyStored = possiblyStored;
    }

    void openAt(const std::string& file) {
        path = file;
        attempted = true;
        cache.clear();
        openError.clear();
        std::string why;
        OpenResult r = tryOpen(file, why);
        if (r == OpenResult::Damaged) {
            std::string aside = setAside(file);
            if (aside.empty()) {
                log("settings: %s is damaged (%s) and cannot be moved aside; settings kept in memory only",
                    file.c_str(), why.c_str());
                openError = "damaged (" + why + ") and cannot be moved aside";
                return;
            }
            log("settings: %s is damaged (%s); moved aside to %s, starting a fresh store", file.c_str(),
                why.c_str(), aside.c_str());
            r = tryOpen(file, why);
        }
        if (r != OpenResult::Ok) {
            log("settings: cannot open %s (%s); settings kept in memory only", file.c_str(), why.c_str());
            openError = why.empty() ? "cannot be opened" : why;
        }
    }

    void ensureOpen() {
        if (attempted && !(lazy && FileUtils::instance().getWritablePath() != lazyFolder)) return;
        closeDb();
        lazyFolder = FileUtils::instance().getWritablePath();
        lazy = true;
        openAt(lazyFolder + kFileName);
    }

    // The stored value, or nullopt when the key is absent (or unreadable, which is logged).
    std::optional<Value> lookup(const std::string& key) {
        ensureOpen();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        if (!db) return std::nullopt;
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(select);
        std::optional<Value> v;
        if (rc == SQLITE_ROW) v = columnValue(select, 0);
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            log("settings: cannot read '%s' (%s)", key.c_str(), error().c_str());
            return std::nullopt;  // not cached: the next read tries again
        }
        cache[key] = v;
        return v;
    }

    static Value columnValue(sqlite3_stmt* st, int col) {
        switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(st, col)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(st, col));
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(st, col);
            int n = sqlite3_column_bytes(st, col);
            return Value(std::string(static_cast<const char*>(p ? p : ""), static_cast<std::size_t>(n)));
        }
        default: return Value();
        }
    }

    // False with a log line when there is no store to write `key` to.
    bool canWrite(const std::string& key, const char* what) {
        if (frozen) {
            log("settings: '%s' not %s: the store writes nothing more after a failed write", key.c_str(), what);
            if (groupDepth > 0) groupDoomed = true;
            return false;
        }
        if (db) return true;
        log("settings: '%s' not %s: no open store", key.c_str(), what);
        lastFailure = {"the settings store is not open", false};
        if (groupDepth > 0) groupDoomed = true;
        return false;
    }

    // Inside a group the first write opens its transaction; false when that fails
    // (the group is then doomed: none of it may land).
    bool joinGroup() {
        if (groupDepth == 0 || inTransaction) return !groupDoomed;
        if (groupDoomed) return false;
        // The safety level cannot change inside a transaction, so it is raised here.
        int rc = exec("PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) {
            log("settings: cannot start a group of writes (%s)", error().c_str());
            noteFailure(rc, false);
            groupDoomed = true;
            exec("PRAGMA synchronous=NORMAL");
            return false;
        }
        inTransaction = true;
        return true;
    }

    // Runs a write whose parameters are bound and readies the statement for the
    // next one; false with a log line when it did not complete.
    bool finishWrite(sqlite3_stmt* st, const std::string& key, const char* what) {
        if (!joinGroup()) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            log("settings: '%s' not %s: its group of writes cannot be stored", key.c_str(), what);
            return false;
        }
        if (groupDepth == 0) durableStep("commit");
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_DONE) return true;
        log("settings: '%s' not %s (%s)", key.c_str(), what, error().c_str());
        // Outside a group the write was its own commit, which may have landed.
        noteFailure(rc, groupDepth == 0);
        if (groupDepth > 0) groupDoomed = true;
        return false;
    }

    // Ends the outermost group: commits its transaction, or undoes it when doomed.
    bool endGroup() {
        bool ok = !groupDoomed && !frozen;
        if (inTransaction) {
            if (ok) {
                durableStep("commit");
                const int rc = exec("COMMIT");
                if (rc != SQLITE_OK) {
                    // Its log may hold the whole commit even so: possibly stored.
                    log("settings: a group of writes was not stored for sure (%s)", error().c_str());
                    noteFailure(rc, true);
                    ok = false;
                }
            }
            if (!ok) exec("ROLLBACK");
            exec("PRAGMA synchronous=NORMAL");
        }
        inTransaction = false;
        groupDoomed = false;
        if (!ok) cache.clear();  // reads come from what is stored again
        return ok;
    }

    // One autocommitted upsert. The cache takes the value even when the write
    // fails, so this run goes on with what the game set.
    bool store(const std::string& key, const Value& v) {
        ensureOpen();
        cache[key] = v;
        if (!canWrite(key, "saved")) return false;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        switch (v.getType()) {
        case Value::Type::Integer: sqlite3_bind_int64(upsert, 2, v.asInt64()); break;
        case Value::Type::Real: sqlite3_bind_double(upsert, 2, v.asDouble()); break;
        default: {
            std::string s = v.asString();
            sqlite3_bind_text(upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        }
        return finishWrite(upsert, key, "saved");
    }

    bool erase(const std::string& key) {
        ensureOpen();
        cache[key] = std::nullopt;
        if (!canWrite(key, "removed")) return false;
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return finishWrite(remove, key, "removed");
    }
};

Settings& Settings::instance() {
    static Settings s;
    return s;
}

Settings::Settings() : impl_(new Impl) {}

Settings::~Settings() {
    close();
    delete impl_;
}

bool Settings::open(const std::string& path) {
    close();
    if (path.empty()) {
        impl_->ensureOpen();
    } else {
        impl_->lazy = false;
        impl_->openAt(path);
    }
    return isOpen();
}

void Settings::close() {
    impl_->closeDb();
    impl_->cache.clear();
    impl_->attempted = false;
    impl_->lazy = false;
}

bool Settings::isOpen() const { return impl_->db != nullptr; }

const std::string& Settings::getOpenError() const { return impl_->openError; }

const std::string& Settings::getPath() const { return impl_->path; }

bool Settings::getBoolForKey(const std::string& key, bool def) {
    auto v = impl_->lookup(key);
    return v && !v->isNull() ? v->asBool() : def;
}

int Settings::getIntegerForKey(const std::string& key, int def) {
    auto v = impl_->lookup(key);
    return v && !v->isNull() ? v->asInt() : def;
}

float Settings::getFloatForKey(const std::string& key, float def) {
    auto v = impl_->lookup(key);
    return v && !v->isNull() ? v->asFloat() : def;
}

double Settings::getDoubleForKey(const std::string& key, double def) {
    auto v = impl_->lookup(key);
    return v && !v->isNull() ? v->asDouble() : def;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& def) {
    auto v = impl_->lookup(key);
    return v && !v->isNull() ? v->asString() : def;
}

bool Settings::hasKey(const std::string& key) { return impl_->lookup(key).has_value(); }

std::optional<Value> Settings::getValueForKey(const std::string& key) { return impl_->lookup(key); }

bool Settings::setBoolForKey(const std::string& key, bool v) { return impl_->store(key, Value(int64_t{v ? 1 : 0})); }

bool Settings::setIntegerForKey(const std::string& key, int v) { return impl_->store(key, Value(int64_t{v})); }

bool Settings::setFloatForKey(const std::string& key, float v) {
    return impl_->store(key, Value(static_cast<double>(v)));  // exact: every float is a double
}

bool Settings::setDoubleForKey(const std::string& key, double v) { return impl_->store(key, Value(v)); }

bool Settings::setStringForKey(const std::string& key, const std::string& v) { return impl_->store(key, Value(v)); }

bool Settings::removeKey(const std::string& key) { return impl_->erase(key); }

void Settings::beginGroup() {
    impl_->ensureOpen();
    ++impl_->groupDepth;
}

bool Settings::commitGroup() {
    if (impl_->groupDepth == 0) return true;
    if (--impl_->groupDepth > 0) return true;
    return impl_->endGroup();
}

void Settings::rollbackGroup() {
    if (impl_->groupDepth == 0) return;
    impl_->groupDoomed = true;
    if (impl_->groupDepth == 1) {
        impl_->groupDepth = 0;
        impl_->endGroup();
    }
}

bool Settings::inGroup() const { return impl_->groupDepth > 0; }

const Settings::Failure& Settings::getLastFailure() const { return impl_->lastFailure; }

bool Settings::probeWrite(std::string& why) {
    impl_->ensureOpen();
    sqlite3* db = impl_->db;
    if (!db) {
        why = impl_->openError.empty() ? "it is not open" : impl_->openError;
        return false;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file cannot be written (it is read-only)";
        return false;
    }
    int rc = impl_->exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = impl_->exec("INSERT INTO settings(key, value) VALUES('zwoop write probe', 0) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (rc != SQLITE_OK) why = reasonFor(db, rc);
    if (sqlite3_get_autocommit(db) == 0) impl_->exec("ROLLBACK");
    return rc == SQLITE_OK;
}

void Settings::freeze() { impl_->frozen = impl_->db != nullptr; }

bool Settings::isFrozen() const { return impl_->frozen; }

std::optional<std::string> Settings::copyWith(const std::map<std::string, std::string>& attachments,
                                              std::string& why) {
    impl_->ensureOpen();
    if (!impl_->db) {
        why = "the settings store is not open";
        return std::nullopt;
    }
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = "out of memory";
        sqlite3_close(mem);
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", impl_->db, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(mem);
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        why = std::string("the store could not be copied (") + sqlite3_errstr(rc) + ")";
    } else if (run(mem, "CREATE TABLE attachments(name TEXT PRIMARY KEY, content BLOB)", why)) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(mem, "INSERT INTO attachments(name, content) VALUES(?1, ?2)", -1, &st,
                                     nullptr) == SQLITE_OK;
        for (auto it = attachments.begin(); ok && it != attachments.end(); ++it) {
            sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (ok) {
            bytes = serialized(mem, why);
        } else {
            why = sqlite3_errmsg(mem);
        }
    }
    sqlite3_close(mem);
    return bytes;
}

std::optional<Settings::Copy> Settings::readCopy(const std::string& bytes, std::string& why) {
    sqlite3* mem = openBytes(bytes, why);
    if (!mem) return std::nullopt;
    std::optional<Copy> copy;
    const std::optional<std::string> check = firstText(mem, "PRAGMA quick_check", why);
    if (check && *check != "ok") why = "integrity check: " + *check;
    if (check && *check == "ok") {
        Copy c;
        bool ok = true;
        for (const char* sql : {"SELECT key, value FROM settings", "SELECT name, content FROM attachments"}) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(mem, sql, -1, &st, nullptr) != SQLITE_OK) {
                why = sqlite3_errmsg(mem);
                ok = false;
                break;
            }
            const bool values = sql[7] == 'k';
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(st, 0);
                const std::string key = k ? reinterpret_cast<const char*>(k) : "";
                if (values) {
                    c.values[key] = Impl::columnValue(st, 1);
                } else {
                    const void* p = sqlite3_column_blob(st, 1);
                    c.attachments[key] = std::string(static_cast<const char*>(p ? p : ""),
                                                     static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
                }
            }
            if (rc != SQLITE_DONE) {
                why = sqlite3_errmsg(mem);
                ok = false;
            }
            sqlite3_finalize(st);
            if (!ok) break;
        }
        if (ok) copy = std::move(c);
    }
    sqlite3_close(mem);
    return copy;
}

std::optional<std::string> Settings::storeFromCopy(const std::string& bytes,
                                                   const std::map<std::string, std::string>& set, std::string& why) {
    sqlite3* mem = openBytes(bytes, why);
    if (!mem) return std::nullopt;
    std::optional<std::string> out;
    bool ok = run(mem, "DROP TABLE IF EXISTS attachments", why);
    sqlite3_stmt* st = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(mem,
                                "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &st, nullptr) == SQLITE_OK;
    for (auto it = set.begin(); ok && it != set.end(); ++it) {
        sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(mem);
    sqlite3_finalize(st);
    if (ok) ok = run(mem, "VACUUM", why);
    if (ok) out = serialized(mem, why);
    sqlite3_close(mem);
    return out;
}

Settings::FileState Settings::inspectFile(const std::string& path, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileState::Missing;
        why = std::strerror(errno);
        return FileState::Unopenable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return FileState::Unopenable;
    }
    if (st.st_size == 0) {
        why = "0 bytes";
        return FileState::Empty;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfsName());
    FileState state = FileState::Whole;
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        state = isDamage(rc) ? FileState::Damaged : FileState::Unopenable;
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        const auto tables = firstText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", why);
        const auto check = tables && *tables != "0" ? firstText(db, "PRAGMA quick_check", why) : std::nullopt;
        if (!tables) {
            state = isDamage(sqlite3_extended_errcode(db)) ? FileState::Damaged : FileState::Unopenable;
        } else if (*tables == "0") {
            why = "no settings table";
            state = FileState::Empty;
        } else if (!check || *check != "ok") {
            if (check) why = "integrity check: " + *check;
            state = FileState::Damaged;
        } else if (!firstText(db, "SELECT count(key), count(value) FROM settings", why)) {
            state = FileState::Damaged;
        }
    }
    sqlite3_close(db);
    return state;
}

}  // namespace zw
