// Files: resource search paths, the writable folder, property lists and raw
// bytes. Reads never crash: a missing or malformed file reads as empty with one
// log line. Writes into the writable folder are atomic replaces (temp file, fsync,
// rename, fsync of the folder): a failed or interrupted write leaves the old file
// whole. Only regular files are replaced; a link, a device or a folder at the
// target is refused with a log line. The save's files keep their previous version
// beside them (name.bak), and a damaged one is set aside (name.corrupt-N), never
// overwritten blind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zw/Value.h"

namespace zw {

class FileUtils {
public:
    static FileUtils& instance();

    // Searched in order for relative names. Default: the program's own folder,
    // then its "res" folder (and the source tree's res/ during development).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;

    // Absolute names are returned as they are when the file exists; relative names
    // are looked up in the search paths. Empty when not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Always ends with '/'; created when missing.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const;

    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // XML property lists. `name` is resolved like fullPathForFilename.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size) const;
    // Serialises a dictionary as a property list.
    std::string serializeValueMap(const ValueMap& dict) const;

    // Atomic replace; `fullPath` is absolute (normally in the writable folder).
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;

    // ---- the save's property lists (absolute paths in the writable folder) ----
    enum class SaveFileState {
        Missing,     // no file: an empty dictionary
        Read,        // read as it stands
        Restored,    // damaged: kept aside as .corrupt-N, its previous version (.bak) put back and read
        Lost,        // damaged, no readable previous version: moved aside as .corrupt-N, empty
        Unreadable,  // there but not readable (permissions, not a regular file): left alone, empty
    };
    struct SaveFileRead {
        ValueMap map;
        SaveFileState state = SaveFileState::Missing;
        std::string why;  // what was wrong, for every state but Missing and Read
        bool writeFailed = false;  // a damaged file could not be set aside or replaced (getLastWriteError)
    };
    // A damaged file is a file that is not a property list with a dictionary at
    // its root (with `emptyIsDamage`, an empty dictionary too). Each finding other
    // than Missing and Read is logged once.
    SaveFileRead readSaveFile(const std::string& fullPath, bool emptyIsDamage = false) const;
    // Whether the bytes of a save file are damaged in that sense; the reason in `why`.
    bool isDamagedSaveFile(const std::vector<uint8_t>& bytes, bool emptyIsDamage, std::string& why) const;
    // Atomic replace that first keeps the current file as fullPath + ".bak".
    bool writeSaveFile(const ValueMap& dict, const std::string& fullPath) const;
    // Renames `from` over `to` in one step, keeping the current `to` as its ".bak".
    bool moveSaveFile(const std::string& from, const std::string& to) const;
    // Renames `from` over `to` (same folder) and syncs the folder; false with a log line.
    bool moveFile(const std::string& from, const std::string& to) const;
    // Moves a file aside to fullPath + "." + tag + "-N" (first free N); the new
    // name, or empty (with a log line) when it could not be moved. With
    // `keepOriginal` the file also stays where it is (a second name for it).
    std::string setFileAside(const std::string& fullPath, const std::string& tag, bool keepOriginal = false) const;
    // Removes the temp files that interrupted atomic writes left in `folder` (not
    // those of another running process); returns how many went, logged.
    int removeLeftoverTempFiles(const std::string& folder) const;
    // Whether a file can be created, written and synced in `folder`; the system's
    // reason in `why` when not.
    bool isFolderWritable(const std::string& folder, std::string& why) const;
    // Whether `fullPath` is absent or a regular file that can be read; the reason
    // in `why` when it is neither (a link, a folder, no permission).
    bool isUsableSaveFile(const std::string& fullPath, std::string& why) const;
    // Whether `fullPath` is absent or may be written in place (not read-only,
    // not immutable); the system's reason in `why` when not.
    bool isWritableFile(const std::string& fullPath, std::string& why) const;
    // A fresh name beside `fullPath` for a version written now and moved into
    // place later (moveSaveFile); unique across runs. One left over is removed
    // at a later launch with the temp files (removeLeftoverTempFiles).
    std::string stagingPathFor(const std::string& fullPath) const;

    // ---- failures and the folder's lock ----------------------------------------
    // The errno of the last write, move, removal or sync of ours that failed.
    int getLastWriteError() const;
    // A failed write's reason for the player: "the disk is full", else "the file
    // cannot be written (<the system's words>)".
    static std::string describeWriteError(int err);
    enum class FolderLock { Held, InUse, Failed };
    // One running copy per folder: an advisory lock on `folder` + `name`, held
    // until the process ends or unlockFolder(). InUse when another process holds
    // it; Failed (the system's reason in `why`) when it cannot be taken at all.
    FolderLock lockFolder(const std::string& folder, const std::string& name, std::string& why) const;
    void unlockFolder() const;

private:
    FileUtils();
    struct Impl;
    Impl* impl_;
};

}  // namespace zw
