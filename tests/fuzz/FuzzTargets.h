// The fuzz targets: one entry per parser of bytes that come from outside the
// program (content and save files, skeleton and bitmap-font files, delivered
// house-ad pictures, input scripts, the command line, the leaderboard and
// house-ad lists, and the save as a launch loads it). Each entry feeds the bytes to the parser
// the game uses and then checks what the parser promises about its result.
// libFuzzer drives them in the fuzz build (driver/); the normal test suite
// replays the committed seeds (corpus/<target>/) through the same entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zwfuzz {

struct FuzzResult {
    bool accepted = false;  // the parser took the bytes as a file of its kind
    std::string fault;      // a broken promise; empty when all is well
};

using FuzzEntry = FuzzResult (*)(const uint8_t* data, std::size_t size);

FuzzResult fuzzPropertyList(const uint8_t* data, std::size_t size);
FuzzResult fuzzSkeleton(const uint8_t* data, std::size_t size);
FuzzResult fuzzBitmapFont(const uint8_t* data, std::size_t size);
FuzzResult fuzzImage(const uint8_t* data, std::size_t size);
FuzzResult fuzzInputScript(const uint8_t* data, std::size_t size);
FuzzResult fuzzLaunchFlags(const uint8_t* data, std::size_t size);
FuzzResult fuzzLeaderboard(const uint8_t* data, std::size_t size);
FuzzResult fuzzHouseAds(const uint8_t* data, std::size_t size);
FuzzResult fuzzSaveLoading(const uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name;  // also the seed folder: corpus/<name>/
    FuzzEntry entry;
};

std::span<const FuzzTarget> fuzzTargets();

// True for valid UTF-8 without control characters (C0, DEL, C1): text that may be
// printed to a terminal as it is.
bool isPrintableText(const std::string& text);

// An empty folder of this process's own for target `what` (on a memory disk when
// there is one), emptied again at each call; ends with '/'.
const std::string& scratchFolder(const char* what);
// A file's bytes ("" when it cannot be read).
std::string bytesOf(const std::string& path);

// True for a relative path that cannot leave its folder: no leading '/', no
// backslash, no ".." part. Pictures named inside files must pass it.
bool staysInsideFolder(const std::string& path);

}  // namespace zwfuzz
