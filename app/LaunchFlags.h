// The program's command line. Every flag is optional; a flag the program does
// not know, a missing value, a value out of range or a flag given twice is an
// error (exit code 2). Messages quote at most 80 characters of what was typed,
// with control characters escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zw/Application.h"

struct LaunchFlags {
    zw::RunOptions run;              // --headless, --fullscreen, --size (64..4096 per side), --script, --fast
    std::string dataDir;             // --data-dir; empty: the desktop's own folder
    std::string language;            // --lang en|ja; empty: the device's language
    std::optional<uint32_t> seed;    // --seed N; none: a time-seeded random source
    bool gallery = false;            // --gallery: the engine gallery instead of the game
    bool verbose = false;            // --verbose: every log line on the terminal
    int autoplay = 0;                // --autoplay N: N whole generations played by themselves (0: none)
    std::string strategy;            // --strategy random|greedy|thrifty, with --autoplay; empty: random
    // --assets full|half|auto; none: auto in the window, full headless (so shots
    // and golden images stay on the full set), full in the browser (it packs only that)
    std::optional<zw::AssetSet> assets;
    bool help = false;
    bool version = false;
};

struct FlagsResult {
    LaunchFlags flags;
    std::string error;  // empty when the command line is good
};

// `args` are the arguments after the program name. "--flag value" and
// "--flag=value" both work; in the first form a value that starts with "--" is
// the next flag, so the value is missing ("--data-dir=--odd" names such a folder).
FlagsResult parseLaunchFlags(const std::vector<std::string>& args);
// The run options of `flags`, the asset set settled.
zw::RunOptions runOptionsOf(const LaunchFlags& flags);
std::string launchUsage();
