/*
 * Keeps the best score per board in memory and mirrors it to one file. load fills the table at the
 * start, report raises a best and writes the whole table back, and create makes sure that a file
 * exists. Names must be non-empty and scores finite, both when read and when reported.
 */
#include "host/LocalLeaderboard.h"

#include <cmath>

#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Value.h"

namespace host {
namespace {
constexpr const char* kBoardsKey = "boards";
}

// The file name is appended as it is, so `dir` must end with a separator.
LocalLeaderboard::LocalLeaderboard(std::string dir) : path_(std::move(dir) + kFileName) {}

void LocalLeaderboard::load() {
    // A missing or unreadable file therefore leaves an empty table.
    bests_.clear();
    zw::FileUtils& files = zw::FileUtils::instance();
    if (!files.isFileExist(path_)) return;
    const zw::ValueMap root = files.getValueMapFromFile(path_);
    auto it = root.find(kBoardsKey);
    // Without a map under the boards key nothing can be read; the bytes are copied aside before a
    // later save overwrites them.
    if (it == root.end() || it->second.getType() != zw::Value::Type::Map) {
        keepUnreadableFile();
        return;
    }
    // Only what report() could have stored: a named board and a finite score.
    for (const auto& [id, v] : it->second.asValueMap()) {
        const auto t = v.getType();
        const float best = v.asFloat();
        if ((t == zw::Value::Type::Real || t == zw::Value::Type::Integer) && !id.empty() && std::isfinite(best)) {
            bests_[id] = best;
        } else {
            zw::log("leaderboard: the score of \"%s\" is not one, skipped", zw::printable(id).c_str());
        }
    }
}

bool LocalLeaderboard::create() {
    // An existing file is left alone, even when load could not read it.
    if (zw::FileUtils::instance().isFileExist(path_)) return true;
    return save();
}

bool LocalLeaderboard::report(const std::string& id, float score) {
    // Infinity would be a best that no score could beat, and NaN compares false with everything,
    // so it would replace any best.
    if (id.empty() || !std::isfinite(score)) {
        zw::log("leaderboard: refused score %g for \"%s\"", static_cast<double>(score), zw::printable(id).c_str());
        return false;
    }
    auto it = bests_.find(id);
    // An equal score is no new best: with 12.5 stored, 12.5 returns false and 12.6 is kept.
    if (it != bests_.end() && it->second >= score) return false;
    bests_[id] = score;
    if (!save())
        zw::log("leaderboard: new best %g for \"%s\" not saved", static_cast<double>(score), zw::printable(id).c_str());
    // True means a new best in memory, even if the write failed; the next successful save includes
    // it.
    return true;
}

void LocalLeaderboard::logTable() const {
    zw::log("leaderboard (%zu boards, %s)", bests_.size(), path_.c_str());
    for (const auto& [id, best] : bests_) zw::log("  %s: %.2f", zw::printable(id).c_str(), static_cast<double>(best));
}

bool LocalLeaderboard::save() const {
    zw::ValueMap boards;
    for (const auto& [id, best] : bests_) boards[id] = zw::Value(static_cast<double>(best));
    zw::ValueMap root;
    root[kBoardsKey] = zw::Value(std::move(boards));
    return zw::FileUtils::instance().writeValueMapToFile(root, path_);
}

// The unreadable file is kept beside the new one, so no stored score is lost
// for good by the next write.
void LocalLeaderboard::keepUnreadableFile() const {
    zw::FileUtils& files = zw::FileUtils::instance();
    const std::string aside = path_ + ".unreadable";
    auto bytes = files.getDataFromFile(path_);
    // This is a copy: the original stays in place until save writes over it.
    if (bytes && files.writeDataToFile(*bytes, aside)) {
        zw::log("leaderboard: %s could not be read, kept as %s", path_.c_str(), aside.c_str());
    } else {
        zw::log("leaderboard: %s could not be read", path_.c_str());
    }
}

}  // namespace host
