/*
 * Ties each target name to its fuzz entry in one static table, and judges relative paths part by
 * part.
 */
#include "FuzzTargets.h"

namespace zwfuzz {

std::span<const FuzzTarget> fuzzTargets() {
    static const FuzzTarget targets[] = {
        {"plist", fuzzPropertyList}, {"skeleton", fuzzSkeleton}, {"bmfont", fuzzBitmapFont},
        {"image", fuzzImage},        {"script", fuzzInputScript},
    };
    return targets;
}

// Whole parts are compared, so "a..b/c.png" passes and "a/../b" does not. An empty path fails too,
// so callers with an optional picture must test for that first.
bool staysInsideFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::size_t length = slash == std::string::npos ? std::string::npos : slash - start;
        if (path.compare(start, length, "..") == 0) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace zwfuzz
