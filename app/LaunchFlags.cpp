/*
 * Turns the command line into a LaunchFlags value or a single error message. parseLaunchFlags
 * takes the arguments in order, tells flags with a value from plain switches, passes each to
 * applyValue or applySwitch and stops at the first error. Flags are checked against each other
 * only after the last one is read, so their order does not matter. runOptionsOf then settles the
 * picture set where the user named none. A flag must be known both to the name test of its kind
 * and to the function that applies it.
 */
#include "LaunchFlags.h"

#include <charconv>
#include <set>

#include "autoplay/Strategy.h"
#include "zw/Printable.h"

namespace {

constexpr unsigned kMinDesignSide = 64;
constexpr unsigned kMaxDesignSide = 4096;
constexpr int kMaxGenerations = 100000;

// What the player typed, as a message may quote it.
std::string quoted(const std::string& token) {
    std::string out(1, '\'');
    out += zw::printable(token, 80);
    out += '\'';
    return out;
}

// Accepts plain decimal digits that fill the whole string. The sign test comes first because
// from_chars would read "-5" into a signed type, and a number too large for T fails through ec.
// "12x" returns false but has already written 12 to out, so use out only after true.
template <class T>
bool parseUnsigned(const std::string& s, T& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "640x1136" splits at index 3 into "640" and "1136". "640x" fails on the empty second part, and
// "640x480x2" fails because the digits end before the second x. On failure out keeps its old
// value.
bool parseSize(const std::string& s, zw::Size& out) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    unsigned w = 0, h = 0;
    if (!parseUnsigned(s.substr(0, x), w) || !parseUnsigned(s.substr(x + 1), h)) return false;
    if (w < kMinDesignSide || h < kMinDesignSide || w > kMaxDesignSide || h > kMaxDesignSide) return false;
    out = zw::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Applies one flag that takes a value; returns an error message or "".
std::string applyValue(const std::string& name, const std::string& value, LaunchFlags& f) {
    // The name must have passed takesValue. A name that matches no branch falls through and
    // returns "", as if it had been applied, so a new flag needs a branch here as well as its
    // entry there.
    if (name == "--size") {
        if (!parseSize(value, f.run.designSize))
            return "--size expects WIDTHxHEIGHT, each side 64 to 4096 (for example 640x1136), not " + quoted(value);
    } else if (name == "--data-dir") {
        if (value.empty()) return "--data-dir expects a folder";
        f.dataDir = value;
    } else if (name == "--lang") {
        if (value != "en" && value != "ja") return "--lang expects en or ja, not " + quoted(value);
        f.language = value;
    } else if (name == "--seed") {
        uint32_t seed = 0;
        if (!parseUnsigned(value, seed))
            return "--seed expects a whole number from 0 to 4294967295, not " + quoted(value);
        f.seed = seed;
    } else if (name == "--script") {
        if (value.empty()) return "--script expects a file";
        f.run.scriptPath = value;
    } else if (name == "--autoplay") {
        int n = 0;
        // Zero is refused because f.autoplay == 0 stands for no autoplay in checkCombination.
        if (!parseUnsigned(value, n) || n < 1 || n > kMaxGenerations)
            return "--autoplay expects a number of generations from 1 to " + std::to_string(kMaxGenerations) +
                   ", not " + quoted(value);
        f.autoplay = n;
    } else if (name == "--strategy") {
        if (!autoplay::Strategy::isKnown(value)) return "--strategy expects random, greedy, thrifty or saver, not " + quoted(value);
        f.strategy = value;
    } else if (name == "--assets") {
        if (value == "full") f.assets = zw::AssetSet::Full;
        else if (value == "half") f.assets = zw::AssetSet::Half;
        else if (value == "auto") f.assets = zw::AssetSet::Auto;
        else return "--assets expects full, half or auto, not " + quoted(value);
    }
    return {};
}

bool takesValue(const std::string& name) {
    return name == "--size" || name == "--data-dir" || name == "--lang" || name == "--seed" || name == "--script" ||
           name == "--autoplay" || name == "--strategy" || name == "--assets";
}

bool isSwitch(const std::string& name) {
    return name == "--help" || name == "-h" || name == "--version" || name == "--headless" ||
           name == "--fullscreen" || name == "--gallery" || name == "--fast" ||
           name == "--verbose";
}

// Applies one flag without a value.
void applySwitch(const std::string& name, LaunchFlags& f) {
    if (name == "--help" || name == "-h") f.help = true;
    else if (name == "--version") f.version = true;
    else if (name == "--headless") f.run.headless = true;
    else if (name == "--fullscreen") f.run.fullscreen = true;
    else if (name == "--gallery") f.gallery = true;
    else if (name == "--verbose") f.verbose = true;
    else if (name == "--fast") f.run.drawEveryFrame = false;
}

// Flags that only make sense together.
std::string checkCombination(const LaunchFlags& f) {
    // Reports the first conflict it meets. An empty strategy means the flag was not given, which
    // is why no default name is filled in before this test.
    if (!f.strategy.empty() && f.autoplay == 0) return "--strategy goes with --autoplay";
    if (f.autoplay > 0 && !f.run.scriptPath.empty()) return "--autoplay and --script cannot be used together";
    if (f.autoplay > 0 && f.gallery) return "--autoplay plays the game, not the gallery";
    if (!f.run.drawEveryFrame && !f.run.headless) return "--fast goes with --headless";
    return {};
}

}  // namespace

FlagsResult parseLaunchFlags(const std::vector<std::string>& args) {
    FlagsResult r;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first '=', so "--data-dir=a=b" gives the value "a=b". A single-dash "-h=1"
        // is not split and ends as an unknown flag.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (!takesValue(name) && !isSwitch(name)) {
            r.error = name.rfind("-", 0) == 0 ? "unknown flag " + quoted(name) : "unexpected argument " + quoted(name);
            return r;
        }
        // "-h" and "--help" share one entry, so giving both counts as a repeat.
        if (!seen.insert(name == "-h" ? "--help" : name).second) {
            r.error = name + " is given twice; give each flag once";
            return r;
        }
        if (takesValue(name)) {
            // Only a leading "--" marks the next argument as a flag. In "--seed -5" the "-5" is
            // taken as the value and then refused by parseUnsigned with the seed's own message.
            if (!value && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
                r.error = name + " expects a value";
                return r;
            }
            // In the two-argument form ++i consumes the value, so the loop does not read it again
            // as a flag. The check above has made sure that this index exists.
            r.error = applyValue(name, value ? *value : args[++i], r.flags);
        } else if (value) {
            r.error = name + " takes no value";
        } else {
            applySwitch(name, r.flags);
        }
        // On an error r.flags holds whatever was applied before it, so callers must look at error
        // first.
        if (!r.error.empty()) return r;
    }
    r.error = checkCombination(r.flags);
    return r;
}

zw::RunOptions runOptionsOf(const LaunchFlags& flags) {
    zw::RunOptions run = flags.run;
#ifdef __EMSCRIPTEN__
    const zw::AssetSet byDefault = zw::AssetSet::Full;
#else
    const zw::AssetSet byDefault = run.headless ? zw::AssetSet::Full : zw::AssetSet::Auto;
#endif
    // An explicit --assets wins over the default, even in a headless run.
    run.assets = flags.assets.value_or(byDefault);
    // The full set is drawn for 1080 pixels across the 640 units of the phone's
    // width; the half set serves screens showing at most 0.6 of that (a window
    // of 640x1136 pixels, 1 pixel a unit), where it is hardly enlarged.
    run.halfSetMaxScale = 0.6f * 1080.f / 640.f;
    // The limit comes to 0.6 x 1.6875 = 1.0125 pixels a unit, so a window at exactly 1 pixel a
    // unit falls just under it.
    return run;
}

// The ranges and defaults in this text are typed by hand. A change to kMinDesignSide,
// kMaxDesignSide or the list of strategies has to be repeated here and in the messages of
// applyValue.
std::string launchUsage() {
    return "Usage: zwoop [flags]\n"
           "\n"
           "  --help             this text\n"
           "  --version          the program's version\n"
           "  --headless         no window: a virtual clock, drawing offscreen\n"
           "  --size WxH         design size in units, each side 64 to 4096 (default 640x1136)\n"
           "  --data-dir DIR     folder for saved data (default: the data folder below)\n"
           "  --lang en|ja       language of the texts (default: the device's)\n"
           "  --seed N           seed of the random draws, for repeatable runs\n"
           "  --script FILE      input script: wait, tap, touch, shot, dump, quit\n"
           "  --fullscreen       start in full screen (F11 or Alt+Enter toggles)\n"
           "  --gallery          the engine gallery instead of the game\n"
           "  --verbose          every log line on the terminal, not only warnings and errors\n"
           "  --autoplay N       play N whole generations by itself, print one line each\n"
           "  --strategy NAME    autoplay's choices: random (default), greedy, thrifty or saver\n"
           "  --fast             headless: draw only the frames a script captures\n"
           "  --assets SET       pictures: full, half (half-size) or auto (by the screen's pixels;\n"
           "                     the default in the window; headless the default is full)\n"
           "\n"
           "Data folder: $XDG_DATA_HOME/zwoop/Zwoop/ (by default ~/.local/share/zwoop/Zwoop/) holds the\n"
           "save, the settings and the log files (zwoop.log, the last runs' as zwoop.log.1 and .2),\n"
           "unless --data-dir names another. On a terminal only warnings and errors are shown\n"
           "without --verbose; when the output goes to a file or a pipe, every line does.\n"
           "Assets: ../share/zwoop/ beside the program, or the folder $ZWOOP_ASSETS names.\n"
           "\n"
           "Exit codes: 0 done, 1 the run failed, 2 bad flags or a malformed script.\n";
}
