// Resource lookup, the writable folder and property-list files.
#include "zw/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/FolderLock.h"
#include "base/PlatformPaths.h"
#include "base/PropertyList.h"
#include "base/SystemFonts.h"
#include "zw/Log.h"

namespace fs = std::filesystem;

namespace zw {

// Each stored search path ends in "/", because every way into the list goes through withSlash, so
// a lookup can simply join folder and name.
struct FileUtils::Impl {
    std::vector<std::string> searchPaths;
    // Empty means not chosen yet. It is mutable because getWritablePath is const and still fills
    // it in.
    mutable std::string writablePath;  // filled on first use when never set
};

namespace {

// An empty folder stays empty, since adding a slash would turn it into the root "/". "/data"
// becomes "/data/", and "/data/" is returned unchanged.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// stat follows links, so a link to a regular file counts as an asset here, unlike the save file
// checks below, which use lstat. Any stat error reads as false.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder holding res/ (and fonts/ when it has its own) is searched as itself
// and as its res/, so names with and without "res/" both resolve.
void addAssetFolder(std::vector<std::string>& paths, const std::string& dir) {
    paths.push_back(withSlash(dir));
    paths.push_back(withSlash(dir) + "res/");
}

// ZWOOP_ASSETS (environment) first, then the program's own folder (the build
// tree), then the installed layout: <prefix>/bin/zwoop with <prefix>/share/zwoop/res.
std::vector<std::string> defaultSearchPaths() {
    // The order is the priority: fullPathForFilename returns the first match, so a folder added
    // earlier hides same-named files in later ones.
    std::vector<std::string> paths;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZWOOP_ASSETS"); env && *env) addAssetFolder(paths, env);
    std::string exe = programFolder();
    bool installed = false;
    if (!exe.empty()) {
        addAssetFolder(paths, exe);
        std::error_code ec;
        // Plain joining needs `exe` to end in "/": "/usr/bin/" gives
        // "/usr/bin/../share/zwoop/res". The error_code form makes a missing folder answer false
        // instead of throwing.
        installed = fs::is_directory(exe + "../share/zwoop/res", ec);
        if (installed) addAssetFolder(paths, exe + "../share/zwoop/");
    }
#ifdef ZWOOP_SOURCE_RES
    // Development fallback: the source tree's assets, for names with and without "res/";
    // an installed program uses only its own.
    if (installed) return paths;
    // With a source folder of "/src/res" this adds "/src/res/" for bare names, then its parent
    // "/src/" for names that begin with "res/".
    std::string src = withSlash(ZWOOP_SOURCE_RES);
    paths.push_back(src);
    paths.push_back(withSlash(fs::path(ZWOOP_SOURCE_RES).parent_path().string()));
#endif
    return paths;
}

bool makeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success is judged by the folder being there, not by what create_directories returned,
    // because that is false for a folder that already existed.
    if (fs::is_directory(dir, ec)) return true;
    warn("file: cannot create folder %s (%s)", dir.c_str(), ec ? ec.message().c_str() : "not a folder");
    return false;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils fu;
    return fu;
}

// The environment and the program folder are looked at once, here; a later change to ZWOOP_ASSETS
// does not reach an object already built.
FileUtils::FileUtils() : impl_(new Impl) { impl_->searchPaths = defaultSearchPaths(); }

// Replaces the whole list, defaults included. Empty entries are dropped because an empty prefix
// would resolve names against the current directory.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    impl_->searchPaths.clear();
    for (const auto& p : paths)
        if (!p.empty()) impl_->searchPaths.push_back(withSlash(p));
}

// With `front` the new folder outranks everything already listed, otherwise it is tried last.
// Nothing checks for duplicates, so a folder added twice is searched twice.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    auto& sp = impl_->searchPaths;
    std::string p = withSlash(path);
    if (front)
        sp.insert(sp.begin(), p);
    else
        sp.push_back(p);
}

// This is the live list, not a copy: later calls that set or add paths change what the caller sees
// through the reference.
const std::vector<std::string>& FileUtils::getSearchPaths() const { return impl_->searchPaths; }

// Tries each folder in order and asks the disk on every call, so files that appear or vanish are
// noticed at once. With "/a/" and "/a/res/" listed, "x.png" is tried as "/a/x.png", then
// "/a/res/x.png", then among the system fonts. An empty result means not found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name is taken literally: neither the search paths nor the system fonts are tried
    // for it.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const auto& dir : impl_->searchPaths) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    // The fonts come from the system's font packages when no fonts/ folder has them.
    for (const auto& candidate : systemFontPaths(name))
        if (isRegularFile(candidate)) return candidate;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        impl_->writablePath.clear();  // back to the default on next use
        return;
    }
    // The path is set before the folder is made and stays set if that fails; the failure shows
    // only as makeFolder's warning.
    impl_->writablePath = withSlash(dir);
    makeFolder(impl_->writablePath);
}

const std::string& FileUtils::getWritablePath() const {
    if (impl_->writablePath.empty()) {
        std::string dir = defaultWritableFolder();
        if (dir.empty()) {
            std::error_code ec;
            dir = withSlash((fs::temp_directory_path(ec) / "zwoop").string());
            log("file: no per-user data folder; saving in %s", dir.c_str());
        }
        // Stored before the folder is made, so the choice is settled by the first call, and later
        // calls neither pick again nor retry the creation.
        impl_->writablePath = dir;
        makeFolder(dir);
    }
    return impl_->writablePath;
}

// An empty file gives an empty vector, while nullopt means missing or unreadable, so callers can
// tell the two apart.
std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        warn("file: not found: %s", name.c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        warn("file: cannot open %s", path.c_str());
        return std::nullopt;
    }
    // Read in blocks, not a character at a time.
    std::vector<uint8_t> bytes;
    char block[16384];
    while (in) {
        in.read(block, sizeof block);
        // The last read normally comes up short and sets the fail bit, yet its bytes count, so
        // gcount is appended before the loop tests the stream again. A 20000-byte file arrives as
        // 16384 and then 3616 bytes.
        bytes.insert(bytes.end(), block, block + in.gcount());
    }
    // Only bad() signals an I/O error; eof and fail are both set after a normal read to the end.
    if (in.bad()) {
        warn("file: cannot read %s", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

// A missing file and an empty one both give an empty string; getDataFromFile tells them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

namespace {

// Reads `name` as a property list; null when missing or malformed (logged once).
Value readPlist(const FileUtils& fu, const std::string& name) {
    auto bytes = fu.getDataFromFile(name);
    if (!bytes) return {};
    Value root;
    std::string why;
    if (!plist::parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root, why)) {
        log("file: %s is not a property list (%s); read as empty", name.c_str(), why.c_str());
        return {};
    }
    return root;
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    Value root = readPlist(*this, name);
    if (root.getType() == Value::Type::Map) return std::move(root.asValueMap());
    // A null root was already logged by readPlist, so only a root of the wrong kind is reported
    // here.
    if (!root.isNull()) log("file: %s holds an array, not a dictionary; read as empty", name.c_str());
    return {};
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    Value root = readPlist(*this, name);
    if (root.getType() == Value::Type::Vector) return std::move(root.asValueVector());
    if (!root.isNull()) log("file: %s holds a dictionary, not an array; read as empty", name.c_str());
    return {};
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) const {
    Value root;
    std::string why;
    // The null test comes first so the parser never sees a null pointer; `why` is still empty
    // then, hence the fixed text in the log line.
    if (!data || !plist::parse(data, size, root, why)) {
        log("file: property list data is malformed (%s); read as empty", data ? why.c_str() : "no data");
        return {};
    }
    if (root.getType() != Value::Type::Map) {
        log("file: property list data holds an array, not a dictionary; read as empty");
        return {};
    }
    return std::move(root.asValueMap());
}

std::string FileUtils::serializeValueMap(const ValueMap& dict) const { return plist::serialize(dict); }

// Keeps no ".bak" of the replaced file; writeSaveFile is the variant that does.
bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeStringToFile(plist::serialize(dict), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data.data(), data.size());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, text.data(), text.size());
}

bool FileUtils::removeFile(const std::string& fullPath) const { return removeFileDurably(fullPath); }

bool FileUtils::createDirectory(const std::string& fullPath) const { return makeFolder(fullPath); }

namespace {

// The bytes of `path` as a dictionary; false with the reason in `why`.
bool parseDictionary(const std::vector<uint8_t>& bytes, ValueMap& out, std::string& why, bool emptyIsDamage) {
    Value root;
    if (!plist::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root, why)) return false;
    if (root.getType() != Value::Type::Map) {
        why = "an array at the root, not a dictionary";
        return false;
    }
    // An empty dictionary parses well, so only the caller can say whether it is a plausible save
    // or a sign of lost content.
    if (emptyIsDamage && root.asValueMap().empty()) {
        why = "an empty dictionary";
        return false;
    }
    // `out` is assigned only on success, so a failed parse leaves the caller's map as it was.
    out = std::move(root.asValueMap());
    return true;
}

// The bytes of a regular file that is not a link; nullopt with the reason in `why`.
std::optional<std::vector<uint8_t>> readRegularFile(const std::string& path, std::string& why) {
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link is refused here just as
    // writeFileAtomically refuses one as its target.
    if (::lstat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        // A failed stream open need not set errno; EACCES stands in for 0 so the reason does not
        // read as success.
        why = std::strerror(errno ? errno : EACCES);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// Applies the same test as readSaveFile to bytes already in memory and discards the parsed map.
// Nothing on disk is touched.
bool FileUtils::isDamagedSaveFile(const std::vector<uint8_t>& bytes, bool emptyIsDamage, std::string& why) const {
    ValueMap unused;
    return !parseDictionary(bytes, unused, why, emptyIsDamage);
}

// Reads a save and repairs it where possible. Good bytes give Read. Damaged bytes lead to the
// ".bak": if that parses the result is Restored, otherwise Lost with an empty map. A file that
// cannot be read at all gives Unreadable. `writeFailed` is set when the repair on disk did not go
// through.
FileUtils::SaveFileRead FileUtils::readSaveFile(const std::string& fullPath, bool emptyIsDamage) const {
    SaveFileRead r;
    struct stat st {};
    // No file is not an error: the untouched default result is returned and the ".bak" is not
    // consulted. Other lstat errors go on to readRegularFile, which supplies the reason.
    if (::lstat(fullPath.c_str(), &st) != 0 && errno == ENOENT) return r;
    auto bytes = readRegularFile(fullPath, r.why);
    // Unreadable is kept apart from damaged: the content is unknown and may be fine, so nothing is
    // moved, restored or overwritten.
    if (!bytes) {
        r.state = SaveFileState::Unreadable;
        warn("file: cannot read %s (%s); left as it is", fullPath.c_str(), r.why.c_str());
        return r;
    }
    if (parseDictionary(*bytes, r.map, r.why, emptyIsDamage)) {
        r.state = SaveFileState::Read;
        return r;
    }

    // Damaged: the previous version, when it reads, takes its place in one rename;
    // the damaged bytes are kept aside either way.
    const std::string bak = fullPath + ".bak";
    std::string bakWhy;
    ValueMap previous;
    struct stat bakStat {};
    // errno is looked at only when lstat failed. A backup that exists but cannot be examined still
    // counts as there, so the final message says it cannot be read, not that there is none.
    const bool bakThere = ::lstat(bak.c_str(), &bakStat) == 0 || errno != ENOENT;
    auto bakBytes = bakThere ? readRegularFile(bak, bakWhy) : std::nullopt;
    const bool havePrevious = bakBytes && parseDictionary(*bakBytes, previous, bakWhy, emptyIsDamage);
    if (havePrevious) {
        // The damaged file also stays in place, so the path is never without a file until the
        // atomic write replaces it.
        const std::string aside = zw::setFileAside(fullPath, "corrupt", true);
        // If no copy could be set aside, the write is skipped, so the damaged bytes are not lost.
        // The write asks for no backup on purpose: with one, the damaged file would become the
        // ".bak" and push out the good version just read.
        if (!aside.empty() && writeFileAtomically(fullPath, bakBytes->data(), bakBytes->size())) {
            warn("file: %s is damaged (%s); kept it as %s and put back its previous version from %s",
                fullPath.c_str(), r.why.c_str(), aside.c_str(), bak.c_str());
        } else {
            warn("file: %s is damaged (%s); using its previous version from %s for this run", fullPath.c_str(),
                r.why.c_str(), bak.c_str());
            r.writeFailed = true;
        }
        // The map is handed over even when the disk could not be repaired; the caller sees
        // Restored together with `writeFailed`.
        r.map = std::move(previous);
        r.state = SaveFileState::Restored;
        return r;
    }
    // With nothing to put back, the damaged file is moved rather than copied. Once it is gone, the
    // next read takes the no-file path instead of meeting the same damage again.
    const std::string aside = zw::setFileAside(fullPath, "corrupt", false);
    const std::string where = aside.empty() ? "it could not be moved aside" : "moved aside to " + aside;
    // `bakBytes` set here means the backup was read but did not parse; unset means the read itself
    // failed. In both cases `bakWhy` holds the reason.
    const std::string previousNote = !bakThere ? "there is no previous version to use"
                                     : bakBytes ? "its previous version is damaged too (" + bakWhy + ")"
                                                : "its previous version cannot be read (" + bakWhy + ")";
    warn("file: %s is damaged (%s); %s, and %s", fullPath.c_str(), r.why.c_str(), where.c_str(), previousNote.c_str());
    r.writeFailed = aside.empty();
    r.map.clear();
    r.state = SaveFileState::Lost;
    return r;
}

bool FileUtils::writeSaveFile(const ValueMap& dict, const std::string& fullPath) const {
    const std::string text = plist::serialize(dict);
    // The final `true` turns the file being replaced into the ".bak" that readSaveFile falls back
    // on.
    return writeFileAtomically(fullPath, text.data(), text.size(), true);
}

// For a new version that was staged beside the save: the current `to` is kept as its ".bak", which
// moveFile does not do.
bool FileUtils::moveSaveFile(const std::string& from, const std::string& to) const {
    return moveFileDurably(from, to, true);
}

bool FileUtils::moveFile(const std::string& from, const std::string& to) const {
    return moveFileDurably(from, to, false);
}

std::string FileUtils::setFileAside(const std::string& fullPath, const std::string& tag, bool keepOriginal) const {
    return zw::setFileAside(fullPath, tag, keepOriginal);
}

int FileUtils::removeLeftoverTempFiles(const std::string& folder) const { return zw::removeLeftoverTempFiles(folder); }

bool FileUtils::isFolderWritable(const std::string& folder, std::string& why) const {
    return probeWritableFolder(folder, why);
}

bool FileUtils::isUsableSaveFile(const std::string& fullPath, std::string& why) const {
    struct stat st {};
    if (::lstat(fullPath.c_str(), &st) != 0) {
        // A missing file is usable, as the first save will create it.
        if (errno == ENOENT) return true;
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISLNK(st.st_mode) ? "it is a symbolic link, not a regular file"
              : S_ISDIR(st.st_mode) ? "it is a folder, not a regular file"
                                    : "it is not a regular file";
        return false;
    }
    // Opening proves that the file may be read. Its content is not parsed, so a damaged save
    // passes here and is dealt with by readSaveFile.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in.is_open()) {
        why = std::strerror(errno ? errno : EACCES);
        return false;
    }
    return true;
}

// Asks about permission without opening the file, so its content and times stay as they are. A
// missing file passes; whether one can be created is for isFolderWritable to answer.
bool FileUtils::isWritableFile(const std::string& fullPath, std::string& why) const {
    if (::access(fullPath.c_str(), W_OK) == 0) return true;
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
}

std::string FileUtils::stagingPathFor(const std::string& fullPath) const { return stagingNameFor(fullPath); }

int FileUtils::getLastWriteError() const { return lastDiskError(); }

std::string FileUtils::describeWriteError(int err) {
    if (err == ENOSPC || err == EDQUOT) return "the disk is full";
    // An `err` of 0 is described as EIO, so the message never pairs a failure with the text for
    // success. EACCES, for example, gives "the file cannot be written (Permission denied)".
    return std::string("the file cannot be written (") + std::strerror(err ? err : EIO) + ")";
}

FileUtils::FolderLock FileUtils::lockFolder(const std::string& folder, const std::string& name,
                                            std::string& why) const {
    // Translates the internal result into the public enum; anything other than Held or InUse ends
    // as Failed, with `why` passed through for the lock code to fill.
    switch (lockFolderFile(folder, name, why)) {
        case FolderLockResult::Held: return FolderLock::Held;
        case FolderLockResult::InUse: return FolderLock::InUse;
        case FolderLockResult::Failed: break;
    }
    return FolderLock::Failed;
}

void FileUtils::unlockFolder() const { unlockFolderFile(); }

}  // namespace zw
