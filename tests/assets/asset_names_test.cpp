// Every asset name the code uses resolves to a file through the game's own
// search paths. Names with "%d" are expanded over the numbers the game fills
// in; a pattern not in the table fails, so a new one gets its range here.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SourceScan.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace zwtest {
namespace {

const char* const kAssetKinds[] = {".png", ".mp3", ".csb", ".fnt", ".plist", ".otf", ".ttc"};

// Files the game writes into the writable folder: named in the code, never shipped.
const std::set<std::string> kWrittenFiles = {"dayEvents.plist", "itemCounts.plist", "screenshot.png",
                                             "settings.sqlite", "leaderboard.plist"};

struct Range {
    int first, last;
};

int howtoPages() {
    return static_cast<int>(zw::FileUtils::instance().getValueVectorFromFile("howto.plist").size());
}

// Pattern (file name without folder) -> the range of each "%d", in order.
std::map<std::string, std::vector<Range>> patternRanges() {
    int pages = howtoPages();
    return {
        {"tab_%d.png", {{0, 4}}},
        {"tab_en_%d.png", {{0, 4}}},
        {"trainingIcon_%d.png", {{0, 5}}},
        {"training_back_%d.png", {{0, 5}}},
        {"item_%d.png", {{0, 7}}},
        {"Skeleton_%d_%d.csb", {{0, 1}, {0, 3}}},
        {"howto_jp_%d.png", {{0, pages - 1}}},
        {"howto_en_%d.png", {{0, pages - 1}}},
    };
}

std::string baseName(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool isAssetName(const std::string& s) {
    if (s.find_first_of(" \n\t") != std::string::npos) return false;
    for (const char* kind : kAssetKinds) {
        std::string k(kind);
        if (s.size() > k.size() && s.ends_with(k) && s[s.size() - k.size() - 1] != '/') return true;
    }
    return false;
}

// Replaces the "%d"s of `pattern` in turn by every combination of the ranges.
void expand(const std::string& pattern, const std::vector<Range>& ranges, std::size_t which,
            std::vector<std::string>& out) {
    std::size_t at = pattern.find("%d");
    if (at == std::string::npos || which >= ranges.size()) {
        out.push_back(pattern);
        return;
    }
    for (int n = ranges[which].first; n <= ranges[which].last; ++n)
        expand(pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2), ranges, which + 1, out);
}

struct Expanded {
    std::vector<std::string> names;
    std::string error;  // set for a pattern the table does not know
};

Expanded expandName(const std::string& name) {
    if (name.find('%') == std::string::npos) return {{name}, {}};
    static const auto table = patternRanges();
    auto it = table.find(baseName(name));
    std::size_t holes = 0;
    for (std::size_t p = name.find('%'); p != std::string::npos; p = name.find('%', p + 1)) ++holes;
    if (it == table.end() || holes != it->second.size() || name.find("%%") != std::string::npos)
        return {{}, "no range known for \"" + name + "\": add its numbers to patternRanges() in " + __FILE__};
    Expanded e;
    expand(name, it->second, 0, e.names);
    return e;
}

TEST(AssetNames, EveryNameTheCodeUsesIsAFile) {
    zw::LogCapture quiet;
    ASSERT_GT(howtoPages(), 0) << "res/howto.plist lists no pages";
    std::string problems;
    int checked = 0;
    for (const FoundText& lit : literalsOfFolders(kCodeFolders)) {
        if (!isAssetName(lit.text) || kWrittenFiles.count(baseName(lit.text))) continue;
        Expanded e = expandName(lit.text);
        if (!e.error.empty()) problems += "  " + lit.where + ": " + e.error + "\n";
        for (const std::string& name : e.names) {
            ++checked;
            if (zw::FileUtils::instance().fullPathForFilename(name).empty())
                problems += "  " + lit.where + ": \"" + name + "\" is not a file in the search paths\n";
        }
    }
    EXPECT_GT(checked, 0) << "no asset names found in the code: is the scanner looking in the right folders?";
    EXPECT_TRUE(problems.empty()) << "asset names the code uses that do not resolve:\n" << problems;
}

TEST(AssetNames, PatternsExpandOverEveryNumberAndUnknownOnesAreRefused) {
    EXPECT_EQ(expandName("res/Skeleton_%d_%d.csb").names.size(), 8u);
    EXPECT_EQ(expandName("res/Skeleton_%d_%d.csb").names.back(), "res/Skeleton_1_3.csb");
    EXPECT_EQ(expandName("tab_en_%d.png").names.front(), "tab_en_0.png");
    EXPECT_FALSE(expandName("tab_%d.png").names.empty());
    for (const char* unknown : {"stage_%d.png", "tab_%d_%d.png", "tab_%s.png", "item_%02d.png"})
        EXPECT_NE(expandName(unknown).error, "") << unknown;
}

}  // namespace
}  // namespace zwtest
