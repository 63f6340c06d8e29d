// The key-value settings store: booleans, integers, floats, doubles and strings
// in SQLite ("settings.sqlite" in the writable folder, WAL mode, one table
// settings(key TEXT PRIMARY KEY, value)). Every set writes to the database
// at once, so a kill at any moment loses nothing already set. A missing key reads
// as the default (false, 0, 0.0, ""). A damaged database is logged, renamed aside
// and replaced by a fresh one; when none can be opened at all, the values set
// are kept in memory for this run (with a log line).
#pragma once

#include <string>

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

    bool getBoolForKey(const std::string& key, bool def = false);
    int getIntegerForKey(const std::string& key, int def = 0);
    float getFloatForKey(const std::string& key, float def = 0.f);
    double getDoubleForKey(const std::string& key, double def = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& def = {});
    bool hasKey(const std::string& key);

    // Each returns false (and logs) when the write did not reach the database.
    bool setBoolForKey(const std::string& key, bool v);
    bool setIntegerForKey(const std::string& key, int v);
    bool setFloatForKey(const std::string& key, float v);
    bool setDoubleForKey(const std::string& key, double v);
    bool setStringForKey(const std::string& key, const std::string& v);
    bool removeKey(const std::string& key);

private:
    Settings();
    ~Settings();
    struct Impl;
    Impl* impl_;
};

}  // namespace zw
