// Files: resource search paths, the writable folder, property lists and raw
// bytes. Reads never crash: a missing or malformed file reads as empty with one
// log line. Writes into the writable folder are atomic replaces (temp file, fsync,
// rename, fsync of the folder): a failed or interrupted write leaves the old file
// whole.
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

private:
    FileUtils();
    struct Impl;
    Impl* impl_;
};

}  // namespace zw
