// Resource lookup, the writable folder and property-list files.
#include "zw/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/PlatformPaths.h"
#include "base/PropertyList.h"
#include "zw/Log.h"

namespace fs = std::filesystem;

namespace zw {

struct FileUtils::Impl {
    std::vector<std::string> searchPaths;
    mutable std::string writablePath;  // filled on first use when never set
};

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> defaultSearchPaths() {
    std::vector<std::string> paths;
    std::string exe = programFolder();
    if (!exe.empty()) {
        paths.push_back(exe);
        paths.push_back(exe + "res/");
    }
#ifdef ZWOOP_SOURCE_RES
    // Development fallback: the source tree's assets, for names with and without "res/".
    std::string src = withSlash(ZWOOP_SOURCE_RES);
    paths.push_back(src);
    paths.push_back(withSlash(fs::path(ZWOOP_SOURCE_RES).parent_path().string()));
#endif
    return paths;
}

bool makeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (fs::is_directory(dir, ec)) return true;
    log("file: cannot create folder %s (%s)", dir.c_str(), ec ? ec.message().c_str() : "not a folder");
    return false;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils fu;
    return fu;
}

FileUtils::FileUtils() : impl_(new Impl) { impl_->searchPaths = defaultSearchPaths(); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    impl_->searchPaths.clear();
    for (const auto& p : paths)
        if (!p.empty()) impl_->searchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    auto& sp = impl_->searchPaths;
    std::string p = withSlash(path);
    if (front)
        sp.insert(sp.begin(), p);
    else
        sp.push_back(p);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return impl_->searchPaths; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const auto& dir : impl_->searchPaths) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        impl_->writablePath.clear();  // back to the default on next use
        return;
    }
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
        impl_->writablePath = dir;
        makeFolder(dir);
    }
    return impl_->writablePath;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("file: not found: %s", name.c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        log("file: cannot open %s", path.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("file: cannot read %s", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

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

}  // namespace zw
