// The desktop's leaderboard: the best score of each leaderboard identifier, kept
// in "leaderboard.plist" in the writable folder (atomic replace on every new
// best). A file that cannot be read is copied aside before it is replaced.
#pragma once

#include <map>
#include <string>

namespace host {

class LocalLeaderboard {
public:
    // `dir` ends with '/'; the file is dir + kFileName.
    explicit LocalLeaderboard(std::string dir);
    static constexpr const char* kFileName = "leaderboard.plist";

    // Reads the file (a missing one is an empty board).
    void load();
    // Writes the file when it does not exist yet; returns whether it exists now.
    bool create();
    // Keeps the score when it beats the stored best; returns whether it did.
    // Empty identifiers and scores that are not finite are refused (logged).
    bool report(const std::string& id, float score);
    // Best score per identifier.
    const std::map<std::string, float>& bests() const { return bests_; }
    // Logs one line per identifier.
    void logTable() const;
    const std::string& path() const { return path_; }

private:
    bool save() const;
    void keepUnreadableFile() const;
    std::string path_;
    std::map<std::string, float> bests_;
};

}  // namespace host
