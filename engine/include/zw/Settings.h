// The key-value settings store: booleans, integers, floats, doubles and strings
// in SQLite ("settings.sqlite" in the writable folder, WAL mode, one table
// settings(key TEXT PRIMARY KEY, value)). Every set writes to the database
// at once, so a kill at any moment loses nothing already set; a group of sets
// lands in one transaction. A missing key reads as the default (false, 0, 0.0,
// ""). A damaged database is logged, renamed aside and replaced by a fresh one;
// when none can be opened at all, the values set are kept in memory for this run
// (with a log line). After a failed write the caller may freeze it: nothing more
// is written, not even a checkpoint at close.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "zw/Value.h"

namespace zw {

class Settings {
public:
    static Settings& instance();

    // Opens (or creates) the store at `path`; closes the current one first.
    // Opened lazily at getWritablePath() + "settings.sqlite" on first use otherwise.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;
    const std::string& getPath() const;
    // Why the last open found no usable store (empty when it did).
    const std::string& getOpenError() const;

    bool getBoolForKey(const std::string& key, bool def = false);
    int getIntegerForKey(const std::string& key, int def = 0);
    float getFloatForKey(const std::string& key, float def = 0.f);
    double getDoubleForKey(const std::string& key, double def = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& def = {});
    bool hasKey(const std::string& key);
    // The stored value as the database holds it (integer, real or string; null for
    // an SQL NULL, which is what a NaN becomes), nullopt when the key is absent.
    std::optional<Value> getValueForKey(const std::string& key);

    // Each returns false (and logs) when the write did not reach the database.
    bool setBoolForKey(const std::string& key, bool v);
    bool setIntegerForKey(const std::string& key, int v);
    bool setFloatForKey(const std::string& key, float v);
    bool setDoubleForKey(const std::string& key, double v);
    bool setStringForKey(const std::string& key, const std::string& v);
    bool removeKey(const std::string& key);

    // Groups: every set and removal between beginGroup() and the matching
    // commitGroup() lands in one transaction, all or none whatever instant the
    // process is killed, and is synced to disk before commitGroup() returns. Groups
    // nest: an inner pair joins the outermost, which alone commits.
    void beginGroup();
    // True when the group's writes are stored. False (with a log line) when they
    // did not reach the database; they are undone there, and reads show the stored
    // values again. Inner levels return true and leave the work to the outermost.
    bool commitGroup();
    // Undoes every write of the group. At an inner level the undoing happens when
    // the outermost level ends, whose commitGroup() then returns false.
    void rollbackGroup();
    bool inGroup() const;

    // ---- failures ------------------------------------------------------------
    // Why the last write or commit that failed did not reach the disk, for the
    // player ("the disk is full", "the file cannot be written (...)"), and whether
    // it may be on the disk all the same: a commit whose sync failed may have
    // landed, so it is neither stored nor undone for sure.
    struct Failure {
        std::string reason;
        bool possiblyStored = false;
    };
    const Failure& getLastFailure() const;
    // Whether the open store takes a write: a real one, rolled back. False with
    // the reason in `why` (a read-only or immutable file, a full disk...).
    bool probeWrite(std::string& why);
    // From here on the store writes nothing: every set is refused with a log
    // line, and closing leaves its files exactly as they lie (no checkpoint), so
    // the next launch decides from what is on the disk. Until close().
    void freeze();
    bool isFrozen() const;

    // ---- copies --------------------------------------------------------------
    // The whole open store at one instant (SQLite's online backup), with
    // `attachments` (name -> bytes) in a table of their own: a database file's
    // bytes. nullopt with the reason in `why`.
    std::optional<std::string> copyWith(const std::map<std::string, std::string>& attachments, std::string& why);
    struct Copy {
        std::map<std::string, Value> values;
        std::map<std::string, std::string> attachments;
    };
    // A copy made by copyWith, read back and checked whole; nullopt with `why`.
    static std::optional<Copy> readCopy(const std::string& bytes, std::string& why);
    // The database file's bytes of a copy made into a store again: the
    // attachments dropped and `set` (key -> text) written. nullopt with `why`.
    static std::optional<std::string> storeFromCopy(const std::string& bytes,
                                                    const std::map<std::string, std::string>& set, std::string& why);
    // What a store file holds before it is opened (it is not created or changed).
    enum class FileState { Missing, Whole, Empty, Damaged, Unopenable };
    static FileState inspectFile(const std::string& path, std::string& why);

private:
    Settings();
    ~Settings();
    struct Impl;
    Impl* impl_;
};

}  // namespace zw
