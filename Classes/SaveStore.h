// The save's machinery, apart from the game's rules: the settings store and the
// two property lists in the writable folder, kept as one save. It opens the
// save for a run (the folder's checks, one running copy per folder, the previous
// version put back over a damaged file), settles what an earlier run left half
// done, runs grouped changes (one SQLite transaction; the lists staged and put
// in place from a record committed with it), keeps a previous version of the
// whole save beside it, and stops writing at the first write that fails, which
// ends play (docs/ARCHITECTURE.md, "The save"). One per process.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "zw/FileUtils.h"
#include "zw/Value.h"

class SaveStore {
public:
    static SaveStore& instance();

    // Files in the writable folder.
    static constexpr const char* kSettingsFile = "settings.sqlite";
    static constexpr const char* kDayEventsFile = "dayEvents.plist";
    static constexpr const char* kItemCountsFile = "itemCounts.plist";
    // The previous version of the whole save: a copy of the store with both lists in it.
    static constexpr const char* kPreviousFile = "previous.sqlite";
    // Held locked by the running copy of the program.
    static constexpr const char* kLockFile = "zwoop.lock";
    // Settings key of a grouped change's files while they are being put in place.
    static constexpr const char* kPendingFilesKey = "pendingFiles";

    // ---- opening ---------------------------------------------------------------
    struct OpenProblem {
        bool inUse = false;  // another copy of the program holds the folder
        std::string text;    // which folder or file, and why
    };
    // Opens the save in the writable folder for this run: the folder takes new
    // files, no other running copy holds it, a damaged file is replaced by the
    // previous version of the whole save when there is a good one, the store
    // opens and takes a write, and each list is absent or a readable regular
    // file. Otherwise the problem, and the save is left as it is.
    std::optional<OpenProblem> open();
    // Whether open() put the previous version back; the files found damaged.
    bool wasRestored() const { return !restoredFrom_.empty(); }
    const std::vector<std::string>& restoredFrom() const { return restoredFrom_; }
    // The next launch in the same process (tests): the lock goes, the groups,
    // the failure and the restore of this run are forgotten.
    void resetForTests();

    // At launch, before anything is read: finishes a grouped change cut short
    // after its commit, removes leftover temp files and, when the store holds no
    // `gameKey`, sets aside the lists of a game that is gone.
    void settleLaunch(const char* gameKey);

    // ---- values ----------------------------------------------------------------
    std::optional<zw::Value> value(const std::string& key);
    bool hasValue(const std::string& key);
    void setInteger(const std::string& key, int v);
    void setReal(const std::string& key, float v);
    void setBool(const std::string& key, bool v);
    void removeValue(const std::string& key);

    // ---- lists -----------------------------------------------------------------
    enum class FileWrite { Written, Failed, Queued };
    // The list `name` as the game sees it: inside a group, what the group wrote.
    zw::ValueMap readList(const char* name, zw::FileUtils::SaveFileState& state);
    FileWrite writeList(const char* name, const zw::ValueMap& content);
    FileWrite removeList(const char* name);

    // ---- grouped changes -------------------------------------------------------
    // Every value and list written inside `body` lands together or not at all,
    // whatever instant the program is killed; a call inside another joins the
    // outermost. Reads inside see the new values.
    void groupedChange(const std::function<void()>& body);
    bool inGroup() const { return groupDepth_ > 0; }
    // Called after each change that has been stored: the end of each outermost
    // grouped change and each single write outside one, and a change that may
    // be stored when a write fails. Empty: none.
    static void setStoredChangeObserver(std::function<void()> observer);

    // ---- the previous version ------------------------------------------------------
    // A copy of the whole save from one instant (the store by SQLite's online
    // backup, both lists inside it), written in one atomic replace as
    // kPreviousFile. Renewed after every stored change (bench/bench_save measures
    // what that costs); called by hand only by benchmarks.
    void renewPreviousVersion();

    // ---- failures --------------------------------------------------------------
    // A write of the save that failed: where, what and why.
    struct Failure {
        std::string folder;
        std::string file;
        std::string reason;  // "the disk is full", "the file cannot be written (...)"
    };
    // The first failed write ends play: from then on nothing is written, not even
    // the clean-up of what it staged (a commit whose sync failed may be stored;
    // the next launch decides from the disk), and the handler is called once.
    // Without one the failure is only logged.
    static void setFailureHandler(std::function<void(const Failure&)> handler);
    bool hasFailed() const { return failed_; }

    // ---- check mode --------------------------------------------------------------
    // With ZWOOP_CHECK_GROUPED=1 in the environment every write outside a grouped
    // change is reported (a log line, counted), except the single-value settings
    // of kSingleValueKeys.
    static bool checkModeOn();
    static const std::vector<std::string> kSingleValueKeys;
    int getUngroupedWrites() const { return ungroupedWrites_; }

private:
    SaveStore() = default;

    struct PendingFile {
        bool remove = false;        // the group ends with the file gone
        bool removedFirst = false;  // the group removed it before writing it anew
        zw::ValueMap content;
    };

    static bool holds(const std::string& key, const zw::Value& v);
    std::string folder() const;
    std::string pathOf(const std::string& name) const;
    // A write outside any group: stored at once, or the failure.
    void afterSingleWrite(bool ok, const std::string& what);
    // The previous version renewed, then the observer told.
    void afterStoredChange();
    void reportUngrouped(const std::string& what);
    // Ends writing for this run; `mayBeStored`: the change under way may be on
    // the disk (a commit whose sync failed, files being put in place), so the
    // observer sees it as stored first.
    void fail(const std::string& file, const std::string& reason, bool mayBeStored);
    void failSettings();
    void failFile(const std::string& file, bool mayBeStored);

    // Stores the outermost group: stages its files, commits the settings with the
    // record of them, puts them in place, then renews the previous version.
    void endGroup();
    // Puts a committed group's files in place from its record; false at the
    // first step that fails (the failure is handled).
    bool landFiles(const std::string& record, bool logGameLines);
    void finishCutShortGroup();
    void setAsideOrphanFiles();

    // At open: a damaged store or list is replaced by the previous version when
    // it is good; false (with `problem`) when that could not be written.
    bool restorePreviousIfDamaged(std::string& problem);

    int groupDepth_ = 0;
    bool groupWrote_ = false;
    std::map<std::string, PendingFile> pendingFiles_;
    bool failed_ = false;
    int ungroupedWrites_ = 0;
    bool previousKept_ = false;  // the previous version exists (checked at open)
    std::vector<std::string> restoredFrom_;
};
