#include "SaveStore.h"

#include <cstdlib>
#include <utility>

#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Settings.h"

namespace {

std::function<void()> gStoredObserver;
std::function<void(const SaveStore::Failure&)> gFailureHandler;

zw::Settings& store() { return zw::Settings::instance(); }
zw::FileUtils& files() { return zw::FileUtils::instance(); }

const char* const kLists[] = {SaveStore::kDayEventsFile, SaveStore::kItemCountsFile};

bool isListName(const std::string& name) {
    return name == SaveStore::kDayEventsFile || name == SaveStore::kItemCountsFile;
}

// An empty calendar is as unusable as a damaged one: every game has thirty days.
bool emptyIsDamage(const std::string& name) { return name == SaveStore::kDayEventsFile; }

// A staged name a record may hold: the file's own name, ".tmp-", digits, '-', digits.
bool isStagedNameOf(const std::string& staged, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    if (staged.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = staged.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
    }
    return true;
}

struct GameLines {
    const char* saved;
    const char* notSaved;
};

// The development lines the game has always written for its two files.
GameLines linesFor(const std::string& name, bool remove) {
    if (name == SaveStore::kItemCountsFile) return {"アイテムデータを保存成功", "データ書き出し失敗"};
    if (remove) return {"イベント削除成功", "イベント削除失敗"};
    return {"イベントセーブ成功", "イベントセーブ失敗"};
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= line.size()) {
        std::size_t space = line.find(' ', at);
        if (space == std::string::npos) space = line.size();
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

// The bytes of a regular file in the save folder; nullopt when it is absent or unreadable.
std::optional<std::string> bytesOf(const std::string& path) {
    if (!files().isFileExist(path)) return std::nullopt;
    auto data = files().getDataFromFile(path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

}  // namespace

const std::vector<std::string> SaveStore::kSingleValueKeys = {"StopSound", "Review"};

SaveStore& SaveStore::instance() {
    static SaveStore s;
    return s;
}

std::string SaveStore::folder() const { return files().getWritablePath(); }

std::string SaveStore::pathOf(const std::string& name) const { return folder() + name; }

void SaveStore::resetForTests() {
    files().unlockFolder();
    groupDepth_ = 0;
    groupWrote_ = false;
    pendingFiles_.clear();
    failed_ = false;
    ungroupedWrites_ = 0;
    previousKept_ = false;
    restoredFrom_.clear();
}

// ---- opening -------------------------------------------------------------------------

std::optional<SaveStore::OpenProblem> SaveStore::open() {
    const std::string dir = folder();
    std::string why;
    if (!files().isFolderWritable(dir, why))
        return OpenProblem{false, "cannot save in the folder " + zw::printable(dir, 200) + " (" + why + ")"};
    switch (files().lockFolder(dir, kLockFile, why)) {
        case zw::FileUtils::FolderLock::Held: break;
        case zw::FileUtils::FolderLock::InUse:
            return OpenProblem{true, "Zwoop is already running with this save folder: " + zw::printable(dir, 200)};
        case zw::FileUtils::FolderLock::Failed:
            // A file system without locks: play goes on, unguarded against a second copy.
            zw::log("save: cannot lock %s (%s); a second copy of Zwoop would not be stopped",
                    zw::printable(dir + kLockFile, 200).c_str(), why.c_str());
            break;
    }
    const std::string settings = dir + kSettingsFile;
    // Before it is opened at all: a store that cannot take writes is left untouched.
    if (!files().isWritableFile(settings, why)) {
        return OpenProblem{false, "cannot write the saved settings " + zw::printable(settings, 200) +
                                      " (the file cannot be written (" + why + "))"};
    }
    restoredFrom_.clear();
    std::string problem;
    if (!restorePreviousIfDamaged(problem)) return OpenProblem{false, problem};

    if (!store().open(settings)) {
        return OpenProblem{false, "cannot open the saved settings " + zw::printable(settings, 200) + " (" +
                                      store().getOpenError() + ")"};
    }
    if (!store().probeWrite(why)) {
        store().close();
        return OpenProblem{false, "cannot write the saved settings " + zw::printable(settings, 200) + " (" + why + ")"};
    }
    for (const char* name : kLists) {
        if (!files().isUsableSaveFile(dir + name, why)) {
            store().close();
            return OpenProblem{false, "cannot use the saved file " + zw::printable(dir + name, 200) + " (" + why + ")"};
        }
    }
    previousKept_ = files().isFileExist(dir + kPreviousFile);
    return std::nullopt;
}

bool SaveStore::restorePreviousIfDamaged(std::string& problem) {
    const std::string dir = folder();
    const std::string settings = dir + kSettingsFile;
    std::vector<std::pair<std::string, std::string>> damaged;  // file, what is wrong
    std::string why;
    const zw::Settings::FileState storeState = zw::Settings::inspectFile(settings, why);
    if (storeState == zw::Settings::FileState::Damaged || storeState == zw::Settings::FileState::Empty)
        damaged.emplace_back(kSettingsFile, why);
    for (const char* name : kLists) {
        std::string listWhy;
        if (!files().isUsableSaveFile(dir + name, listWhy)) continue;  // refused later, as it stands
        const std::optional<std::string> bytes = bytesOf(dir + name);
        if (!bytes) continue;
        const std::vector<uint8_t> data(bytes->begin(), bytes->end());
        if (files().isDamagedSaveFile(data, emptyIsDamage(name), listWhy)) damaged.emplace_back(name, listWhy);
    }
    // A store that is missing (or cannot be opened) is no game to go back to.
    const bool storeThere = storeState != zw::Settings::FileState::Missing &&
                            storeState != zw::Settings::FileState::Unopenable;
    if (damaged.empty() || !storeThere) return true;

    // Only a good previous version of a game is put back; otherwise each file
    // is handled on its own as it is read (the lists' .bak, a fresh store).
    const std::string previousPath = dir + kPreviousFile;
    const std::optional<std::string> previous = bytesOf(previousPath);
    std::optional<zw::Settings::Copy> copy;
    if (previous) copy = zw::Settings::readCopy(*previous, why);
    std::string unusable;
    if (!previous) {
        unusable = "no previous version of the save is kept";
    } else if (!copy) {
        unusable = "its previous version " + previousPath + " is damaged too (" + why + ")";
    } else if (!copy->values.count("day")) {
        unusable = "its previous version holds no game";
    }
    for (const char* name : kLists) {
        if (!unusable.empty()) break;
        auto it = copy->attachments.find(name);
        if (it == copy->attachments.end()) continue;
        const std::vector<uint8_t> data(it->second.begin(), it->second.end());
        if (files().isDamagedSaveFile(data, emptyIsDamage(name), why))
            unusable = "its previous version's " + std::string(name) + " is damaged (" + why + ")";
    }
    if (!unusable.empty()) {
        for (const auto& [name, what] : damaged)
            zw::log("save: %s is damaged (%s), and %s", (dir + name).c_str(), what.c_str(), unusable.c_str());
        return true;
    }

    // The lists of the previous version are staged and named in a record inside
    // the store put back, so that store is the one instant of the change: a kill
    // before it leaves the damaged save to be found again, a kill after it
    // leaves the record to be finished like any cut-short group.
    std::string record;
    for (const char* name : kLists) {
        auto it = copy->attachments.find(name);
        if (it == copy->attachments.end()) {
            record += "remove " + std::string(name) + "\n";
            continue;
        }
        const std::string staged = files().stagingPathFor(dir + name);
        if (!files().writeDataToFile(std::vector<uint8_t>(it->second.begin(), it->second.end()), staged)) {
            problem = "cannot put back the previous version of the save in " + zw::printable(dir, 200) + " (" +
                      zw::FileUtils::describeWriteError(files().getLastWriteError()) + ")";
            return false;
        }
        record += "put " + std::string(name) + " " + staged.substr(dir.size()) + "\n";
    }
    const std::optional<std::string> restored =
        zw::Settings::storeFromCopy(*previous, {{kPendingFilesKey, record}}, why);
    if (!restored) {
        zw::log("save: the previous version %s cannot be made into a store (%s); the damaged files are handled one by "
                "one", previousPath.c_str(), why.c_str());
        return true;
    }
    bool ok = true;
    std::string aside;
    {
        const bool storeDamaged = damaged.front().first == kSettingsFile;
        aside = files().setFileAside(settings, storeDamaged ? "corrupt" : "replaced", true);
        ok = !aside.empty();
        // Its log and index must not meet the store put back.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (ok && files().isFileExist(settings + suffix)) ok = files().moveFile(settings + suffix, aside + suffix);
        }
    }
    for (const auto& [name, what] : damaged) {
        if (ok && name != kSettingsFile) ok = !files().setFileAside(dir + name, "corrupt", true).empty();
    }
    if (ok) ok = files().writeDataToFile(std::vector<uint8_t>(restored->begin(), restored->end()), settings);
    if (!ok) {
        problem = "cannot put back the previous version of the save in " + zw::printable(dir, 200) + " (" +
                  zw::FileUtils::describeWriteError(files().getLastWriteError()) + ")";
        return false;
    }
    for (const auto& [name, what] : damaged) {
        zw::log("save: %s is damaged (%s); the previous version of the whole save (%s) is put back", name.c_str(),
                what.c_str(), kPreviousFile);
        restoredFrom_.push_back(name);
    }
    if (!aside.empty()) zw::log("save: the settings store it replaces is kept as %s", aside.c_str());
    return true;
}

// ---- launch ------------------------------------------------------------------------------

void SaveStore::settleLaunch(const char* gameKey) {
    finishCutShortGroup();
    if (failed_) return;
    files().removeLeftoverTempFiles(folder());
    if (!store().hasKey(gameKey)) setAsideOrphanFiles();
}

void SaveStore::finishCutShortGroup() {
    if (!store().hasKey(kPendingFilesKey)) return;
    zw::log("save: finishing the last grouped change, stored before the program ended but with files still to put "
            "in place");
    if (!landFiles(store().getStringForKey(kPendingFilesKey), false)) return;  // the record stays for the next launch
    if (!store().removeKey(kPendingFilesKey)) fail(kSettingsFile, store().getLastFailure().reason, true);
}

void SaveStore::setAsideOrphanFiles() {
    for (const char* name : kLists) {
        const std::string path = pathOf(name);
        if (!files().isFileExist(path)) continue;
        const std::string aside = files().setFileAside(path, "orphan");
        // Left in place, an old list would become the new game's.
        if (aside.empty()) return failFile(name, false);
        if (files().isFileExist(path + ".bak") && files().setFileAside(path + ".bak", "orphan").empty())
            return failFile(std::string(name) + ".bak", false);
        zw::log("save: the settings store holds no game, so %s is from a game that is gone; moved aside to %s", name,
                aside.c_str());
    }
}

// ---- values --------------------------------------------------------------------------------

std::optional<zw::Value> SaveStore::value(const std::string& key) { return store().getValueForKey(key); }

bool SaveStore::hasValue(const std::string& key) { return store().hasKey(key); }

// A value set to what the store already holds is not written again (the
// screens often set what they show back into the store).
bool SaveStore::holds(const std::string& key, const zw::Value& v) {
    const std::optional<zw::Value> stored = store().getValueForKey(key);
    if (!stored || stored->getType() != v.getType()) return false;
    return v.getType() == zw::Value::Type::Integer ? stored->asInt64() == v.asInt64()
                                                   : stored->asDouble() == v.asDouble();
}

void SaveStore::setInteger(const std::string& key, int v) {
    if (failed_ || holds(key, zw::Value(v))) return;
    if (groupDepth_ > 0) groupWrote_ = true;
    afterSingleWrite(store().setIntegerForKey(key, v), key);
}

void SaveStore::setReal(const std::string& key, float v) {
    // The store keeps a float as the double of the same value.
    if (failed_ || holds(key, zw::Value(static_cast<double>(v)))) return;
    if (groupDepth_ > 0) groupWrote_ = true;
    afterSingleWrite(store().setFloatForKey(key, v), key);
}

void SaveStore::setBool(const std::string& key, bool v) {
    if (failed_ || holds(key, zw::Value(v ? 1 : 0))) return;
    if (groupDepth_ > 0) groupWrote_ = true;
    afterSingleWrite(store().setBoolForKey(key, v), key);
}

void SaveStore::removeValue(const std::string& key) {
    if (failed_ || !store().hasKey(key)) return;
    if (groupDepth_ > 0) groupWrote_ = true;
    afterSingleWrite(store().removeKey(key), key);
}

void SaveStore::afterSingleWrite(bool ok, const std::string& what) {
    // Inside a group a failed write dooms the group, which its end handles.
    if (groupDepth_ > 0) return;
    if (!ok) return failSettings();
    reportUngrouped(what);
    afterStoredChange();
}

void SaveStore::afterStoredChange() {
    renewPreviousVersion();
    if (!failed_ && gStoredObserver) gStoredObserver();
}

// ---- lists -----------------------------------------------------------------------------------

zw::ValueMap SaveStore::readList(const char* name, zw::FileUtils::SaveFileState& state) {
    if (groupDepth_ > 0) {
        auto it = pendingFiles_.find(name);
        if (it != pendingFiles_.end()) {
            state = it->second.remove ? zw::FileUtils::SaveFileState::Missing : zw::FileUtils::SaveFileState::Read;
            return it->second.remove ? zw::ValueMap() : it->second.content;
        }
    }
    zw::FileUtils::SaveFileRead read = files().readSaveFile(pathOf(name), emptyIsDamage(name));
    if (read.writeFailed) failFile(name, false);
    state = read.state;
    return std::move(read.map);
}

SaveStore::FileWrite SaveStore::writeList(const char* name, const zw::ValueMap& content) {
    if (failed_) return FileWrite::Failed;
    if (groupDepth_ > 0) {
        PendingFile& f = pendingFiles_[name];
        f.remove = false;
        f.content = content;
        return FileWrite::Queued;
    }
    if (!files().writeSaveFile(content, pathOf(name))) {
        failFile(name, true);
        return FileWrite::Failed;
    }
    reportUngrouped(name);
    afterStoredChange();
    return FileWrite::Written;
}

SaveStore::FileWrite SaveStore::removeList(const char* name) {
    if (failed_) return FileWrite::Failed;
    if (groupDepth_ > 0) {
        PendingFile& f = pendingFiles_[name];
        f.remove = true;
        f.removedFirst = true;
        f.content.clear();
        return FileWrite::Queued;
    }
    if (files().isFileExist(pathOf(name)) && !files().removeFile(pathOf(name))) {
        failFile(name, true);
        return FileWrite::Failed;
    }
    reportUngrouped(name);
    afterStoredChange();
    return FileWrite::Written;
}

// ---- grouped changes ---------------------------------------------------------------------------

void SaveStore::groupedChange(const std::function<void()>& body) {
    if (!body) return;
    if (groupDepth_ > 0) {
        body();  // joins the group around it
        return;
    }
    groupDepth_ = 1;
    groupWrote_ = false;
    store().beginGroup();
    body();
    groupDepth_ = 0;
    endGroup();
}

void SaveStore::setStoredChangeObserver(std::function<void()> observer) { gStoredObserver = std::move(observer); }

void SaveStore::endGroup() {
    std::map<std::string, PendingFile> pending = std::move(pendingFiles_);
    pendingFiles_.clear();
    if (failed_) {
        store().rollbackGroup();
        return;
    }
    const bool wrote = groupWrote_ || !pending.empty();
    if (pending.empty()) {
        if (!store().commitGroup()) return failSettings();
    } else {
        // 1. Each new file is written whole under a staged name; the record lists them.
        std::string record;
        for (const auto& [name, file] : pending) {
            if (file.remove) {
                record += "remove " + name + "\n";
                continue;
            }
            const std::string path = files().stagingPathFor(pathOf(name));
            if (!files().writeValueMapToFile(file.content, path)) {
                // Nothing is committed: the save stays as it was before the change.
                store().rollbackGroup();
                for (const auto& [n, f] : pending) zw::log("%s", linesFor(n, f.remove).notSaved);
                return failFile(name, false);
            }
            record += "put " + name + " " + path.substr(folder().size()) + (file.removedFirst ? " renewed" : "") + "\n";
        }
        // 2. The settings and the record commit in one transaction: from here on the
        // change has happened, and a launch after a kill puts the files in place.
        // A commit that fails may still be on the disk, so nothing staged is removed.
        store().setStringForKey(kPendingFilesKey, record);
        if (!store().commitGroup()) {
            for (const auto& [n, f] : pending) zw::log("%s", linesFor(n, f.remove).notSaved);
            return failSettings();
        }
        // 3. The files take their new content; the record goes once they all have.
        if (!landFiles(record, true)) return;
        if (!store().removeKey(kPendingFilesKey)) return fail(kSettingsFile, store().getLastFailure().reason, true);
    }
    if (wrote || !previousKept_) renewPreviousVersion();
    if (!failed_ && gStoredObserver) gStoredObserver();
}

bool SaveStore::landFiles(const std::string& record, bool logGameLines) {
    std::size_t from = 0;
    while (from < record.size()) {
        std::size_t end = record.find('\n', from);
        if (end == std::string::npos) end = record.size();
        const std::string line = record.substr(from, end - from);
        from = end + 1;
        if (line.empty()) continue;

        const std::vector<std::string> words = wordsOf(line);
        const bool put = (words.size() == 3 || (words.size() == 4 && words[3] == "renewed")) && words[0] == "put" &&
                         isListName(words[1]) && isStagedNameOf(words[2], words[1]);
        const bool remove = words.size() == 2 && words[0] == "remove" && isListName(words[1]);
        if (!put && !remove) {
            zw::log("save: the record of a grouped change holds '%s', which names no step of ours; skipped",
                    zw::printable(line, 80).c_str());
            continue;
        }
        const std::string target = pathOf(words[1]);
        bool done = true;
        if (put) {
            // Already gone when the move happened before the program ended.
            const std::string stagedPath = pathOf(words[2]);
            if (files().isFileExist(stagedPath)) done = files().moveSaveFile(stagedPath, target);
        } else if (files().isFileExist(target)) {
            done = files().removeFile(target);
        }
        if (logGameLines) {
            if (words.size() == 4) zw::log("%s", linesFor(words[1], true).saved);
            zw::log("%s", done ? linesFor(words[1], remove).saved : linesFor(words[1], remove).notSaved);
        }
        if (!done) {
            // The record stays: the next launch finishes what is left.
            failFile(words[1], true);
            return false;
        }
    }
    return true;
}

// ---- the previous version ------------------------------------------------------------------------

void SaveStore::renewPreviousVersion() {
    std::map<std::string, std::string> lists;
    std::string why;
    for (const char* name : kLists) {
        std::optional<std::string> bytes = bytesOf(pathOf(name));
        if (!bytes) continue;
        // A list damaged from outside since it was written must not spoil the good copy.
        if (files().isDamagedSaveFile(std::vector<uint8_t>(bytes->begin(), bytes->end()), emptyIsDamage(name), why)) {
            zw::log("save: %s is damaged (%s); the previous version of the save is kept as it was", name, why.c_str());
            return;
        }
        lists[name] = std::move(*bytes);
    }
    const std::optional<std::string> copy = store().copyWith(lists, why);
    if (!copy) {
        zw::log("save: the previous version of the save is not renewed (%s)", why.c_str());
        return;
    }
    // The change itself is stored; only its copy failed.
    if (!files().writeDataToFile(std::vector<uint8_t>(copy->begin(), copy->end()), pathOf(kPreviousFile)))
        return failFile(kPreviousFile, true);
    previousKept_ = true;
}

// ---- failures ----------------------------------------------------------------------------------------

void SaveStore::fail(const std::string& file, const std::string& reason, bool mayBeStored) {
    if (failed_) return;
    failed_ = true;
    // The change may be on the disk all the same: it is one a relaunch may find.
    if (mayBeStored && gStoredObserver) gStoredObserver();
    // Nothing more goes to the disk: not the store's checkpoint at exit either.
    if (store().inGroup()) store().rollbackGroup();
    store().freeze();
    zw::log("save: cannot write %s in %s (%s); nothing more is written in this run", file.c_str(),
            zw::printable(folder(), 200).c_str(), reason.c_str());
    if (gFailureHandler) gFailureHandler(Failure{folder(), file, reason});
}

void SaveStore::failSettings() {
    const zw::Settings::Failure& f = store().getLastFailure();
    fail(kSettingsFile, f.reason, f.possiblyStored);
}

void SaveStore::failFile(const std::string& file, bool mayBeStored) {
    fail(file, zw::FileUtils::describeWriteError(files().getLastWriteError()), mayBeStored);
}

void SaveStore::setFailureHandler(std::function<void(const Failure&)> handler) {
    gFailureHandler = std::move(handler);
}

// ---- check mode --------------------------------------------------------------------------------------

bool SaveStore::checkModeOn() {
    static const bool on = [] {
        const char* v = std::getenv("ZWOOP_CHECK_GROUPED");
        return v && *v && std::string(v) != "0";
    }();
    return on;
}

void SaveStore::reportUngrouped(const std::string& what) {
    if (!checkModeOn()) return;
    for (const std::string& key : kSingleValueKeys)
        if (key == what) return;
    ++ungroupedWrites_;
    zw::log("save check: %s was written outside a grouped change", zw::printable(what, 80).c_str());
}
