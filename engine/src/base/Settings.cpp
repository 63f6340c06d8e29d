// The settings store on SQLite: one row per key in settings(key, value), values
// with SQLite's own types. WAL with synchronous=NORMAL: every committed set
// survives a killed process. A group runs as one transaction opened at its first
// write and committed with synchronous=FULL, so that once commitGroup() returns
// the group survives a power cut too (files renamed after it may rely on that).
// Reads are cached per key after the first one.
#include "zw/Settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "base/AtomicFile.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Value.h"

namespace fs = std::filesystem;

namespace zw {
namespace {

constexpr const char* kFileName = "settings.sqlite";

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
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
        if (db) sqlite3_close(db);
        db = nullptr;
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
        if (db) return true;
        log("settings: '%s' not %s: no open store", key.c_str(), what);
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
        if (groupDepth > 0) groupDoomed = true;
        return false;
    }

    // Ends the outermost group: commits its transaction, or undoes it when doomed.
    bool endGroup() {
        bool ok = !groupDoomed;
        if (inTransaction) {
            if (ok) {
                durableStep("commit");
                if (exec("COMMIT") != SQLITE_OK) {
                    log("settings: a group of writes was not stored (%s)", error().c_str());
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

}  // namespace zw
