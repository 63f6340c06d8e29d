/*
 * Maps target names to their parser entries and gives those entries shared helpers. An entry that
 * needs a file writes its input into a scratch folder, and the two text checks judge strings and
 * paths that a parser hands back. Only the scratch folders keep state between calls: their names
 * are remembered for the life of the process.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace zwfuzz {

std::span<const FuzzTarget> fuzzTargets() {
    static const FuzzTarget targets[] = {
        {"plist", fuzzPropertyList}, {"skeleton", fuzzSkeleton}, {"bmfont", fuzzBitmapFont},
        {"image", fuzzImage},        {"script", fuzzInputScript},     {"flags", fuzzLaunchFlags},
        {"leaderboard", fuzzLeaderboard}, {"houseads", fuzzHouseAds}, {"save", fuzzSaveLoading},
    };
    return targets;
}

const std::string& scratchFolder(const char* what) {
    namespace fs = std::filesystem;
    static std::map<std::string, std::string> folders;
    // References to map elements stay valid when other targets are added, so the returned path can
    // be kept; the folder's contents last only until the next call for the same target.
    std::string& dir = folders[what];
    if (dir.empty()) {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = (base / ("zwoop-fuzz-" + std::string(what) + "-" + std::to_string(getpid()))).string() + "/";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isPrintableText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        std::size_t extra = 0;
        // C0 and C1 could only begin overlong forms, so they are refused here along with stray
        // continuation bytes.
        if (c >= 0xC2 && c < 0xE0) extra = 1;
        else if (c >= 0xE0 && c < 0xF0) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else if (c >= 0x80) return false;
        if (static_cast<std::size_t>(end - p) <= extra) return false;
        // Keeps the lead byte's payload bits. For E3 81 82, `extra` is 2, the mask is 0x0F, and
        // the value grows from 3 to 0xC1 to 0x3042.
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        for (std::size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        p += extra + 1;
    }
    return true;
}

bool staysInsideFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::size_t length = slash == std::string::npos ? std::string::npos : slash - start;
        // Compares whole parts, so "a/../b" is refused while "a..b" passes.
        if (path.compare(start, length, "..") == 0) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace zwfuzz
